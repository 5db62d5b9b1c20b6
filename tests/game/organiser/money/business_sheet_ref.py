"""Reference for the business sheet: the file given holds "rows N" and N rows
"x y income illegal protection wages costs skimmed kind", then lines
"order KEY DESC i0 i1 ..." (the shown order as row indexes) and lines
"colour WANTED GOT" after a line "table c0 ... c255". Every order is
recomputed with Python's stable sorted, every colour by the least squared
distance with the lowest index on ties."""
import sys

RANK = {2: 0, 6: 1, 0: 2, 1: 2, 7: 2, 3: 3, 4: 4, 5: 5, 8: 6, 9: 7}


def key_of(r, k):
    x, y, inc, ill, pro, wag, cos, ski, kind = r
    if k == 0:
        return x * 1000 + y
    if 1 <= k <= 5:
        return [inc, ill, pro, wag, cos][k - 1]
    if k == 6:
        return inc + ill + pro - wag - cos - ski
    return RANK.get(kind, 5)


def main():
    lines = open(sys.argv[1]).read().split("\n")
    n = int(lines[0].split()[1])
    rows = [tuple(int(v) for v in lines[1 + i].split()) for i in range(n)]
    table = None
    bad = 0
    checked = 0
    for line in lines[1 + n:]:
        p = line.split()
        if not p:
            continue
        if p[0] == "order":
            k, desc = int(p[1]), int(p[2])
            got = [int(v) for v in p[3:]]
            small_first = (k in (0, 7)) != bool(desc)
            sign = 1 if small_first else -1
            want = sorted(range(n), key=lambda i: (sign * key_of(rows[i], k), rows[i][0], rows[i][1]))
            checked += 1
            if got != want:
                bad += 1
                print("order", k, desc, "got", got[:8], "want", want[:8])
        elif p[0] == "table":
            table = [int(v) for v in p[1:]]
        elif p[0] == "colour":
            wanted, got = int(p[1]), int(p[2])
            best = None
            for c in table:
                d = sum(((c >> s & 255) - (wanted >> s & 255)) ** 2 for s in (16, 8, 0))
                if best is None or d < best[0]:
                    best = (d, c)
            checked += 1
            if best[1] != got:
                bad += 1
                print("colour", hex(wanted), "got", hex(got), "want", hex(best[1]))
    if bad:
        sys.exit(1)
    print("ok", checked)


main()
