#!/usr/bin/env python3
"""Side by side with ffmpeg on the same frames, in one run.

    python3 bench/vs_ffmpeg.py [BENCH_DIR [RESULTS_DIR]]     (default build/bench/bench)

With RESULTS_DIR, the ratios are also written to RESULTS_DIR/peers.json.

Runs the pixel-art filter, PNG and unpacking benchmarks (which write their
frames and data when TOLVANE_BENCH_FRAMES is set), then ffmpeg's xbr filter
and PNG encoder on those frames and zlib's inflate and zstd -1's
decompression (its own in-memory benchmark, one thread) on that data, and
prints each pair with its ratio and the machine's load. ffmpeg's per-frame time is its time for the frames less its
time for the same input through the null filter (reading the raw frames).
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

RUNS = 5
FILTER_FRAMES = 200  # 100 loops over the two frames
PNG_FRAMES = 30


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def cores():
    return len(os.sched_getaffinity(0))


def bench(binary, pattern, frames_dir):
    """Median real time in ms of each benchmark matching pattern."""
    env = dict(os.environ, TOLVANE_BENCH_FRAMES=frames_dir)
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={RUNS}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        env=env, check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
    return result


def ffmpeg(args, frames):
    """Median seconds of ffmpeg's -benchmark over RUNS runs: (real, cpu) per frame."""
    real, cpu = [], []
    for _ in range(RUNS):
        err = subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-benchmark"] + args,
                             check=True, capture_output=True, text=True).stderr
        line = next(l for l in err.splitlines() if l.startswith("bench: utime"))
        f = dict(p.split("=") for p in line.split()[1:])
        real.append(float(f["rtime"].rstrip("s")))
        cpu.append(float(f["utime"].rstrip("s")) + float(f["stime"].rstrip("s")))
    return statistics.median(real) / frames, statistics.median(cpu) / frames


def zstd_decompress_ms(data, tmp):
    """Median ms of zstd -1 decompressing data in memory, one thread; None without zstd."""
    if subprocess.run(["sh", "-c", "command -v zstd"], capture_output=True).returncode != 0:
        return None
    path = os.path.join(tmp, "zstd_input.bin")
    with open(path, "wb") as f:
        f.write(data)
    times = []
    for _ in range(RUNS):
        # -b1: level 1, compressed once, then timed decompressing for about a
        # second; the progress lines carry "compress MB/s, decompress MB/s".
        out = subprocess.run(["zstd", "-b1", "-e1", "-i1", "-T1", path], check=True,
                             capture_output=True, text=True)
        speeds = re.findall(r"([\d.]+) MB/s,\s*([\d.]+) MB/s", out.stdout + out.stderr)
        if not speeds:
            return None
        times.append(len(data) / (float(speeds[-1][1]) * 1e6) * 1e3)  # zstd's MB is 10^6 bytes
    return statistics.median(times)


def row(what, ours, peer, peer_name, goal):
    ratio = peer / ours if ours > 0 else float("inf")
    print(f"  {what:<44} {ours:8.3f} ms   {peer_name:<30} {peer:8.3f} ms   x{ratio:5.2f}   {goal}")


def main():
    bench_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench"
    if subprocess.run(["sh", "-c", "command -v ffmpeg"], capture_output=True).returncode != 0:
        print("vs_ffmpeg: ffmpeg is not installed; nothing to compare")
        return 0
    print(f"side by side with ffmpeg: {cores()} processors, load {load()} at the start")
    with tempfile.TemporaryDirectory() as tmp:
        ours = bench(os.path.join(bench_dir, "bench_pixel_filter"),
                     r"^pixel_filter/640x480/full_change(_busy)?/2/[01]/", tmp)
        ours.update(bench(os.path.join(bench_dir, "bench_png"), r"^png/encode/", tmp))
        ours.update(bench(os.path.join(bench_dir, "bench_pack"), r"^BM_unpack(_kept)?$", tmp))
        with open(os.path.join(tmp, "pack_save_like.bin"), "rb") as f:
            save_like = f.read()
        raw = os.path.join(tmp, "pixel_filter_640x480.bgra")
        source = ["-stream_loop", str(FILTER_FRAMES // 2 - 1), "-f", "rawvideo", "-pix_fmt", "bgra",
                  "-s", "640x480", "-i", raw]
        one = ["-filter_threads", "1", "-threads", "1"]
        null1 = ffmpeg(source + one + ["-vf", "null", "-f", "null", "-"], FILTER_FRAMES)
        xbr1 = ffmpeg(source + one + ["-vf", "xbr=2", "-f", "null", "-"], FILTER_FRAMES)
        null_all = ffmpeg(source + ["-vf", "null", "-f", "null", "-"], FILTER_FRAMES)
        xbr_all = ffmpeg(source + ["-vf", "xbr=2", "-f", "null", "-"], FILTER_FRAMES)

        png_raw = os.path.join(tmp, "png_1920x1080.bgra")
        png_source = ["-stream_loop", str(PNG_FRAMES - 1), "-f", "rawvideo", "-pix_fmt", "bgra",
                      "-s", "1920x1080", "-i", png_raw]
        png_null = ffmpeg(png_source + ["-f", "null", "-"], PNG_FRAMES)
        png_ff = ffmpeg(png_source + ["-c:v", "png", "-pix_fmt", "rgb24", "-compression_level", "0",
                                      "-f", "null", "-"], PNG_FRAMES)
        with open(png_raw, "rb") as f:
            pixels = f.read()
        zstd_ms = zstd_decompress_ms(save_like, tmp)
    # The same stored deflate stream and CRC by zlib, from the RGB rows.
    rgb = bytearray()
    for y in range(1080):
        rgb.append(0)
        row_px = memoryview(pixels)[y * 1920 * 4:(y + 1) * 1920 * 4]
        line = bytearray(1920 * 3)
        line[0::3] = row_px[2::4]
        line[1::3] = row_px[1::4]
        line[2::3] = row_px[0::4]
        rgb += line
    rgb = bytes(rgb)
    times = []
    for _ in range(RUNS):
        t = time.perf_counter()
        z = zlib.compress(rgb, 0)
        zlib.crc32(z)
        times.append(time.perf_counter() - t)
    zlib_ms = statistics.median(times) * 1e3
    # zlib level 1 inflating the same data as the unpacking benchmark.
    deflated = zlib.compress(save_like, 1)
    times = []
    for _ in range(RUNS * 4):
        t = time.perf_counter()
        zlib.decompress(deflated)
        times.append(time.perf_counter() - t)
    inflate_ms = statistics.median(times) * 1e3
    mb = len(save_like) / 2**20  # as the benchmark counts its bytes per second

    mine = lambda name: ours[name]  # noqa: E731
    print("  what                                          tolvane       peer                             peer        peer/tolvane  goal")
    row("pixel-art x2 640x480, one thread", mine("pixel_filter/640x480/full_change/2/1/real_time"),
        (xbr1[0] - null1[0]) * 1e3, "ffmpeg xbr=2, one thread", ">= x3")
    row("pixel-art x2 640x480, automatic threads", mine("pixel_filter/640x480/full_change/2/0/real_time"),
        (xbr_all[0] - null_all[0]) * 1e3, "ffmpeg xbr=2, all threads", ">= x2")
    busy_auto = mine("pixel_filter/640x480/full_change_busy/2/0/min_time:0.500/real_time")
    busy_one = mine("pixel_filter/640x480/full_change_busy/2/1/min_time:0.500/real_time")
    print(f"  {'pixel-art x2, load threads on every core':<44} automatic {busy_auto:.3f} ms, one thread "
          f"{busy_one:.3f} ms (automatic no slower: {'yes' if busy_auto <= busy_one * 1.05 else 'NO'})")
    png = mine("png/encode/1920x1080")
    row("PNG 1920x1080 stored deflate", png, (png_ff[1] - png_null[1]) * 1e3, "ffmpeg png level 0 (cpu)",
        "< 1 ms")
    row("", png, zlib_ms, "zlib stored + CRC (Python)", "")
    unpack = mine("BM_unpack")
    print(f"  {'unpack 4 MiB save-like data, one thread':<44} {mb / unpack * 1e3:8.0f} MiB/s "
          f"{'zlib level 1 inflate':<30} {mb / inflate_ms * 1e3:8.0f} MiB/s  x{inflate_ms / unpack:5.2f}")
    if zstd_ms is None:
        print(f"  {'':<44} zstd is not installed (Debian package zstd): no zstd -1 figure")
    else:
        print(f"  {'':<44} {mb / unpack * 1e3:8.0f} MiB/s {'zstd -1 decompress, one thread':<30} "
              f"{mb / zstd_ms * 1e3:8.0f} MiB/s  x{zstd_ms / unpack:5.2f}   >= x1")
        kept = mine("BM_unpack_kept")
        print(f"  {'unpack 4 MiB, its buffers kept':<44} {mb / kept * 1e3:8.0f} MiB/s {'zstd -1 decompress, one thread':<30} "
              f"{mb / zstd_ms * 1e3:8.0f} MiB/s  x{zstd_ms / kept:5.2f}   >= x1")
    print(f"load {load()} at the end")
    if len(sys.argv) > 2:
        # The ratios for scripts/bench_goals.py.
        peers = {"xbr_one_thread": (xbr1[0] - null1[0]) * 1e3 / mine("pixel_filter/640x480/full_change/2/1/real_time"),
                 "png_ms": png}
        if zstd_ms is not None:
            peers["zstd_fresh"] = zstd_ms / unpack
            peers["zstd_kept"] = zstd_ms / mine("BM_unpack_kept")
        with open(os.path.join(sys.argv[2], "peers.json"), "w") as f:
            json.dump(peers, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
