#!/usr/bin/env python3
# Checks the week start's serial deltas against the rules written out
# again here, and each operation's draws against a replay of the world's
# generator. One operation a line:
#   name facts(k=v,...) serial-before serial-after state-before state-after draws
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'e2e'))
import lcg  # noqa: E402


def delta(name, f):
    if name == 'return_order':
        return 1
    if name == 'queue_order':
        # Nothing when the take rule refuses the kind; one for every order
        # that reaches the squad, taken or not.
        return 0 if f['kind_refused'] else 1
    if name == 'start_week':
        if f['owner'] == 0:
            return 0
        # The return order, one per week copy, and per dispatched group one
        # and one per order it queues.
        return 1 + f['copies'] + f['groups'] + f['queued']
    raise ValueError(name)


def main(path):
    n = 0
    for line in open(path):
        name, facts, s0, s1, r0, r1, drawn = line.split()
        f = {k: int(v) for k, v in (kv.split('=') for kv in facts.split(',') if kv and kv != '-')}
        want = (int(s0) + delta(name, f)) % 65536
        if want != int(s1):
            print(f'line {n} {name}: serial {s1}, the rules give {want}')
            return 1
        rng = lcg.Rng(int(r0))
        for _ in range(int(drawn)):
            rng.next()
        if rng.state != int(r1):
            print(f'line {n} {name}: state {r1}, the replay gives {rng.state}')
            return 1
        n += 1
    print(f'ok {n}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
