#!/usr/bin/env python3
"""An independent check of the street window's zoom stages on dumped
pictures, with numpy: the zoom-out of levels 1 to 3 as box averages over the
picture columns and rows each window pixel covers, and the zoomed picture
of the plain flag as the 1:1 picture repeated.

usage: zoom_ref.py DUMP...  (each DUMP a file written by the test: a header
line, then the raw arrays it names)
"""
import sys

import numpy as np


def floor_div(a, b):
    return np.floor_divide(a, b)


def shrink(canvas, palette, ox, oy, sx, sy, z, aw, ah, fw, fh):
    """The frame the averaging gives: window pixel (X, R) averages the
    picture rectangle its column span and row span cover."""
    h, w = canvas.shape
    rgb = palette[canvas]  # h x w of 0x00RRGGBB
    chans = np.stack([(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255], axis=-1).astype(np.int64)
    # Summed-area table for box sums.
    sat = np.zeros((h + 1, w + 1, 3), dtype=np.int64)
    sat[1:, 1:] = chans.cumsum(0).cumsum(1)
    i = np.arange(aw)
    lo = np.clip(floor_div(4 * (ox + i) + 2, z) - sx, 0, w)
    hi = np.clip(floor_div(4 * (ox + i) + 6, z) - sx, 0, w)
    g = np.arange(ah)
    top = np.clip(floor_div(4 * (g + oy) + 2, z) - sy, 0, h)
    bottom = np.clip(floor_div(4 * (g + oy) + 6, z) - sy, 0, h)
    out = np.full((fh, fw), -1, dtype=np.int64)
    for r in range(min(ah, fh)):
        if top[r] >= bottom[r]:
            continue
        t, b = top[r], bottom[r]
        s = sat[b, hi] - sat[t, hi] - sat[b, lo] + sat[t, lo]
        n = (hi - lo) * (b - t)
        ok = (lo < hi) & (i < fw)
        avg = s[ok] // n[ok][:, None]
        out[r, i[ok]] = avg[:, 0] << 16 | avg[:, 1] << 8 | avg[:, 2]
    return out


def main():
    checked = 0
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            head = f.readline().decode().split()
            data = f.read()
        kind = head[0]
        nums = [int(v) for v in head[1:]]
        if kind == "shrink":
            cw, ch, fw, fh, ox, oy, sx, sy, z = nums
            at = 0
            palette = np.frombuffer(data, dtype="<u4", count=256, offset=at).astype(np.int64)
            at += 1024
            canvas = np.frombuffer(data, dtype=np.uint8, count=cw * ch, offset=at).reshape(ch, cw)
            at += cw * ch
            frame = np.frombuffer(data, dtype="<u4", count=fw * fh, offset=at).reshape(fh, fw).astype(np.int64) & 0xFFFFFF
            want = shrink(canvas, palette, ox, oy, sx, sy, z, fw, fh, fw, fh)
            mask = want >= 0
            bad = np.argwhere(mask & (want != frame))
            if len(bad):
                r, c = bad[0]
                print("%s: level %d: %d pixels differ, first at %d,%d: %06x, numpy %06x" % (path, z, len(bad), c, r, frame[r, c], want[r, c]))
                return 1
        elif kind == "repeat":
            cw, ch, zw, zh, ox, oy, sx, sy = nums
            canvas = np.frombuffer(data, dtype=np.uint8, count=cw * ch).reshape(ch, cw)
            picture = np.frombuffer(data, dtype=np.uint8, count=zw * zh, offset=cw * ch).reshape(zh, zw)
            big = np.repeat(np.repeat(canvas, 2, axis=0), 2, axis=1)
            rows = np.arange(zh) + oy - 2 * sy
            cols = np.arange(zw) + ox - 2 * sx
            rs = (rows >= 0) & (rows < 2 * ch)
            cs = (cols >= 0) & (cols < 2 * cw)
            want = big[np.ix_(rows[rs], cols[cs])]
            got = picture[np.ix_(np.nonzero(rs)[0], np.nonzero(cs)[0])]
            if not np.array_equal(want, got):
                bad = np.argwhere(want != got)
                print("%s: %d pixels differ from the repeated picture, first at %s" % (path, len(bad), tuple(bad[0])))
                return 1
        else:
            print("unknown dump " + kind)
            return 1
        checked += 1
    print("ok %d" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
