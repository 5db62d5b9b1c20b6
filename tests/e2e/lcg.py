"""The world's random generator (a 32-bit linear congruential step), shared
by the replay scripts."""

MUL, ADD, MASK = 214013, 2531011, 0xFFFFFFFF


def step(state):
    return (state * MUL + ADD) & MASK


def draw(state):
    """The value a draw gives from the state after its step."""
    return (state >> 16) & 0x7FFF


class Rng:
    def __init__(self, state):
        self.state = state
        self.drawn = 0

    def next(self):
        self.state = step(self.state)
        self.drawn += 1
        return draw(self.state)
