"""Distances of the tools' "distance" mode against math.isqrt: offset pairs
whose squares add up to perfect squares and their neighbours, and the check
of the tool's answers."""

import math
import subprocess


def square_pairs(roots):
    """For each k, offsets (dx, dy) whose squares add up to k^2 - 1, k^2 and
    k^2 + 1 where the rest after dx^2 is a square itself, and (-dy, dx)."""
    pairs = []
    for k in roots:
        for sq in (k * k - 1, k * k, k * k + 1):
            if sq < 0:
                continue
            dx = math.isqrt(sq)
            rest = sq - dx * dx
            dy = math.isqrt(rest)
            if dx * dx + dy * dy == sq:
                pairs.append((dx, dy))
                pairs.append((-dy, dx))
    return pairs


def failures(tool, pairs):
    """The pairs whose distance from `tool distance` is not isqrt(dx^2 + dy^2)."""
    text = "".join(f"{dx} {dy}\n" for dx, dy in pairs)
    got = subprocess.run([tool, "distance"], input=text, check=True, capture_output=True, text=True).stdout.split()
    out = []
    for (dx, dy), g in zip(pairs, got):
        if int(g) != math.isqrt(dx * dx + dy * dy):
            out.append(f"distance {dx},{dy}: {g} where isqrt gives {math.isqrt(dx * dx + dy * dy)}")
    if len(got) != len(pairs):
        out.append(f"{len(got)} distances for {len(pairs)} pairs")
    return out
