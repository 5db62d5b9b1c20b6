"""File offsets of virtual addresses by pefile: reads the executable named
first and the addresses (hex, one a line) named second; prints one offset a
line, or -1 where pefile maps nothing."""
import sys

import pefile

pe = pefile.PE(sys.argv[1], fast_load=True)
base = pe.OPTIONAL_HEADER.ImageBase
with open(sys.argv[2]) as f:
    for line in f:
        va = int(line, 16)
        off = pe.get_offset_from_rva(va - base)
        print(-1 if off is None else off)
