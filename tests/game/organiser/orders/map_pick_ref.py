"""Reference for the map pick's cell arithmetic. Each line of the file
given: "px py n x1 y1 ... xn yn near cx cy", with px "-" when there is no
position and near, cx, cy "-" when there are no cells. near is the index of
the cell nearest (px, py) by the larger of the two distances, the first on a
tie (0 without a position); (cx, cy) is the mean of the cells rounded down."""
import sys


def check(line):
    f = line.split()
    n = int(f[2])
    cells = [(int(f[3 + 2 * i]), int(f[4 + 2 * i])) for i in range(n)]
    near, cx, cy = f[3 + 2 * n:]
    if not cells:
        return near == cx == cy == "-"
    if f[0] == "-":
        want = 0
    else:
        px, py = int(f[0]), int(f[1])
        dist = [max(abs(x - px), abs(y - py)) for x, y in cells]
        want = dist.index(min(dist))
    mx = sum(x for x, _ in cells) // n
    my = sum(y for _, y in cells) // n
    return (int(near), int(cx), int(cy)) == (want, mx, my)


def main():
    bad = 0
    total = 0
    with open(sys.argv[1]) as fh:
        for line in fh:
            if not line.strip():
                continue
            total += 1
            if not check(line):
                bad += 1
                if bad < 5:
                    print("differs:", line.strip())
    if bad:
        print(f"{bad} of {total} differ")
        return 1
    print(f"ok {total}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
