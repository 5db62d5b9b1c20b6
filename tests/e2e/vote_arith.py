"""The 32-bit arithmetic and the failure list the vote checks share."""

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


def div(a, b):
    """32-bit division toward zero; 0 where the processor would fault."""
    if b == 0 or (a == -(1 << 31) and b == -1):
        return 0
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q
