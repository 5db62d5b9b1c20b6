#!/usr/bin/env python3
"""A new city's gang colours, first books and capacity shake, written by hand
from the rules with an own generator, for the program's tests to compare.

  colours CHOSEN N               the colour of each of N gang slots
  books OTHER LEGAL ILLEGAL BILL FLAG
                                 wages, tax, cash and allowance of the first books
  shake SEED CAP LOW HIGH ...    one (capacity, lower, upper) per record, shaken
                                 in the order given, one draw each: the new
                                 capacities and the generator state
"""
import sys

M = 1 << 32


def draw(state):
    state = (state * 214013 + 2531011) % M
    return state, (state >> 16) & 0x7FFF


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def colours(chosen, n):
    c = chosen & 3
    out = [c] + [k for k in range(4) if k != c] + list(range(4, max(n, 4)))
    return out[:max(n, 1)]


def books(other, legal, illegal, bill, flag):
    total = other + legal + illegal
    paid = bill if bill <= total else (trunc_div(bill, 2) if trunc_div(bill, 2) <= total else 0)
    cash = total - paid
    profit = legal + illegal - paid
    tax = 0 if profit < 0 else trunc_div(profit * 20, 100)
    cash -= tax
    r = cash - paid
    allowance = trunc_div(4 * r, 5) if flag else trunc_div(r, 2)
    return paid, tax, cash, allowance


def shake(state, recs):
    out = []
    for cap, low, high in recs:
        state, d = draw(state)
        v = trunc_div(cap * (d % 21 + 90), 100)
        out.append(low if v < low else min(v, high))
    return out, state


def main(args):
    if args[0] == "colours":
        print(" ".join(str(x) for x in colours(int(args[1]), int(args[2]))))
    elif args[0] == "books":
        print(" ".join(str(x) for x in books(*(int(a) for a in args[1:6]))))
    elif args[0] == "shake":
        nums = [int(a) for a in args[2:]]
        caps, state = shake(int(args[1]), [nums[i:i + 3] for i in range(0, len(nums), 3)])
        print(" ".join(str(x) for x in caps), state)
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
