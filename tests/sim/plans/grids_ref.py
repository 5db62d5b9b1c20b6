#!/usr/bin/env python3
# Checks the area grids' cells, counts and sets against numpy's bit packing
# (most significant bit first). One case a line:
#   w h bytes-hex bits-as-01 count set-cells(x,y;...) bytes-after-hex
import sys

import numpy as np


def main(path):
    n = 0
    for line in open(path):
        w, h, before, bits, count, cells, after = line.split()
        w, h = int(w), int(h)
        data = np.frombuffer(bytes.fromhex(before), dtype=np.uint8)
        unpacked = np.unpackbits(data, bitorder='big')
        want = ''.join('1' if unpacked[y * w + x] else '0' for y in range(h) for x in range(w))
        if want != bits:
            print(f'case {n}: cells differ'); return 1
        if int(unpacked.sum()) != int(count):
            print(f'case {n}: count {count}, numpy {int(unpacked.sum())}'); return 1
        for c in cells.split(';'):
            if not c:
                continue
            x, y = (int(v) for v in c.split(','))
            if 0 <= x < w and 0 <= y < h and y * w + x < len(unpacked):
                unpacked[y * w + x] = 1
        packed = np.packbits(unpacked, bitorder='big')[: len(data)]
        if packed.tobytes().hex() != after:
            print(f'case {n}: set bytes differ'); return 1
        n += 1
    print(f'ok {n}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
