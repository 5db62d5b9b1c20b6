"""Reference for the gang recolouring: lines "colour slot ours" on the
file given; every answer is recomputed in single precision and checked
against colorsys (double precision) within one step per channel."""
import colorsys
import sys

import numpy as np

F = np.float32
HUES = {4: 282, 5: 18, 6: 184}


def rnd(v):
    # halves away from zero, on the float32 value
    v = float(v)
    return int(np.floor(v + 0.5)) if v >= 0 else -int(np.floor(-v + 0.5))


def chan(v):
    return min(max(rnd(F(v) * F(255)), 0), 255)


def recolour(c, slot):
    r = F(c >> 16 & 255) / F(255)
    g = F(c >> 8 & 255) / F(255)
    b = F(c & 255) / F(255)
    v = max(r, g, b)
    d = F(v - min(r, g, b))
    h = F(0)
    if d > 0:
        if v == r:
            t = F(np.fmod(F((g - b) / d), F(6)))
            if t < 0:
                t = F(t + F(6))
            h = F(F(60) * t)
        elif v == g:
            h = F(F(60) * F(F((b - r) / d) + F(2)))
        else:
            h = F(F(60) * F(F((r - g) / d) + F(4)))
    if not (v >= F(0.12) and v > 0):
        return c, None
    s = F(d / v)
    if not (s >= F(0.35) and (h >= 330 or h <= 15)):
        return c, None
    if slot == 7:
        l = min(F(F(v * F(0.8)) + F(0.25)), F(1))
        x = chan(l)
        return x << 16 | x << 8 | x, (float(l),) * 3
    H = F(F(np.fmod(F(HUES[slot]), F(360))) / F(60))
    C = F(s * v)
    X = F(C * F(F(1) - abs(F(F(np.fmod(H, F(2))) - F(1)))))
    m = F(v - C)
    sec = int(H)
    rgb = [(C, X, F(0)), (X, C, F(0)), (F(0), C, X), (F(0), X, C), (X, F(0), C)][sec] if sec < 5 else (C, F(0), X)
    out = [chan(F(ch + m)) for ch in rgb]
    hv = colorsys.hsv_to_rgb(HUES[slot] / 360.0, float(s), float(v))
    return out[0] << 16 | out[1] << 8 | out[2], hv


def main():
    n = 0
    with open(sys.argv[1]) as f:
        for line in f:
            c, slot, ours = map(int, line.split())
            want, loose = recolour(c, slot)
            if want != ours:
                print("mismatch %06x slot %d: ours %06x, reference %06x" % (c, slot, ours, want))
                return 1
            if loose is not None:
                for k, ch in enumerate(loose):
                    if abs(((want >> (16 - 8 * k)) & 255) - ch * 255) > 1.0:
                        print("colorsys disagrees on %06x slot %d" % (c, slot))
                        return 1
            n += 1
    print("ok %d" % n)
    return 0


sys.exit(main())
