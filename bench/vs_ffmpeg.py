#!/usr/bin/env python3
"""Side by side with the peers on the same frames and data, in one run.

    python3 bench/vs_ffmpeg.py [BENCH_DIR [RESULTS_DIR]]     (default build/bench/bench)

With RESULTS_DIR, the ratios are also written to RESULTS_DIR/peers.json.

Runs the pixel-art filter, PNG, unpacking, Smacker and mixer benchmarks
(which write their frames and data when TOLVANE_BENCH_FRAMES is set), and
beside each of them its peers on the same input: ffmpeg's xbr filter and PNG
encoder on those frames, zlib's inflate and zstd -1's decompression (its own
in-memory benchmark, one thread) on that data, ffmpeg's Smacker decoder on the
same file and sox mixing the same sixteen voices. Our run and the peer's
alternate, RUNS rounds of one each, so that a change in the machine's load
falls on both; each figure is the median of its rounds. Prints each pair with
its ratio and the machine's load. ffmpeg's per-frame time is its time for the
frames less its time for the same input through the null filter (reading the
raw frames), or for the Smacker file, less its time for only reading the
file's packets; sox's time is that of a long mix less that of a short one
(its start).
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import wave
import zlib

RUNS = 5
FILTER_FRAMES = 200  # 100 loops over the two frames
PNG_FRAMES = 30
SMK_FRAMES = 200  # 50 loops over the four frames


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def cores():
    return len(os.sched_getaffinity(0))


def bench_once(binary, pattern, frames_dir):
    """One run of each benchmark matching pattern: its real time in ms."""
    env = dict(os.environ, TOLVANE_BENCH_FRAMES=frames_dir)
    out = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", "--benchmark_format=json"],
        env=env, check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {b.get("run_name", b["name"]): b["real_time"] * scale[b["time_unit"]]
            for b in json.loads(out)["benchmarks"] if b.get("run_type", "iteration") == "iteration"}


def ffmpeg_once(args, frames):
    """One run of ffmpeg's -benchmark: (real, cpu) seconds per frame."""
    err = subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-benchmark"] + args,
                         check=True, capture_output=True, text=True).stderr
    line = next(l for l in err.splitlines() if l.startswith("bench: utime"))
    f = dict(p.split("=") for p in line.split()[1:])
    return (float(f["rtime"].rstrip("s")) / frames,
            (float(f["utime"].rstrip("s")) + float(f["stime"].rstrip("s"))) / frames)


def child_cpu_s(args):
    """The user and system seconds of one run of the command."""
    before = os.times()
    subprocess.run(args, check=True, capture_output=True)
    after = os.times()
    return (after.children_user - before.children_user) + (after.children_system - before.children_system)


class Rounds:
    """Figures gathered round by round; each one's median at the end."""

    def __init__(self):
        self.seen = {}

    def add(self, name, value):
        # ffmpeg's (real, cpu) pairs are kept as two figures.
        if isinstance(value, tuple):
            for part, v in zip(("real", "cpu"), value):
                self.seen.setdefault(f"{name}.{part}", []).append(v)
            return
        self.seen.setdefault(name, []).append(value)

    def add_all(self, figures):
        for name, value in figures.items():
            self.add(name, value)

    def __getitem__(self, name):
        return statistics.median(self.seen[name])

    def __contains__(self, name):
        return name in self.seen


def zstd_once_ms(path, size):
    """One timing of zstd -1 decompressing the file in memory, one thread, in ms."""
    # -b1: level 1, compressed once, then timed decompressing for about a
    # second; the progress lines carry "compress MB/s, decompress MB/s".
    out = subprocess.run(["zstd", "-b1", "-e1", "-i1", "-T1", path], check=True,
                         capture_output=True, text=True)
    speeds = re.findall(r"([\d.]+) MB/s,\s*([\d.]+) MB/s", out.stdout + out.stderr)
    if not speeds:
        return None
    return size / (float(speeds[-1][1]) * 1e6) * 1e3  # zstd's MB is 10^6 bytes


# The mixer benchmark's sixteen voices: 30,000 values each of
# 8000 sin(0.01 (k + 1) i), looped, voice k at -k dB. The benchmark plays
# them at four rates, which our mixer resamples; sox -m takes inputs of one
# rate only, so it gets them all at the output's rate: the lighter job.
MIX_VOICES = 16
SOX_LONG_S = 30


def write_voices(tmp, seconds):
    """The voices as 16-bit mono WAV files at the output's rate (22,050 Hz),
    each long enough for `seconds` of output; their paths."""
    import array
    import math
    paths = []
    frames = int(22050 * seconds)
    for k in range(MIX_VOICES):
        path = os.path.join(tmp, f"voice_{seconds}_{k}.wav")
        loop = array.array("h", (int(8000 * math.sin(0.01 * (k + 1) * i)) for i in range(30000))).tobytes()
        values = (loop * (frames // 30000 + 1))[:frames * 2]
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(values)
        paths.append(path)
    return paths


def sox_mix(paths):
    """sox mixing the voices, each with its gain, to stereo, thrown away."""
    args = ["sox", "-m"]
    for k, path in enumerate(paths):
        args += ["-v", f"{10 ** (-100 * k / 2000):.4f}", path]
    return args + ["-c", "2", "-t", "null", "-"]


def row(what, ours, peer, peer_name, goal):
    ratio = peer / ours if ours > 0 else float("inf")
    print(f"  {what:<44} {ours:8.3f} ms   {peer_name:<30} {peer:8.3f} ms   x{ratio:5.2f}   {goal}")


def main():
    bench_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench"
    if subprocess.run(["sh", "-c", "command -v ffmpeg"], capture_output=True).returncode != 0:
        print("vs_ffmpeg: ffmpeg is not installed; nothing to compare")
        return 0
    has_zstd = subprocess.run(["sh", "-c", "command -v zstd"], capture_output=True).returncode == 0
    has_sox = subprocess.run(["sh", "-c", "command -v sox"], capture_output=True).returncode == 0
    print(f"side by side with the peers: {cores()} processors, load {load()} at the start, {RUNS} rounds")
    ours, peer = Rounds(), Rounds()
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "pixel_filter_640x480.bgra")
        source = ["-stream_loop", str(FILTER_FRAMES // 2 - 1), "-f", "rawvideo", "-pix_fmt", "bgra",
                  "-s", "640x480", "-i", raw]
        one = ["-filter_threads", "1", "-threads", "1"]
        png_raw = os.path.join(tmp, "png_1920x1080.bgra")
        png_source = ["-stream_loop", str(PNG_FRAMES - 1), "-f", "rawvideo", "-pix_fmt", "bgra",
                      "-s", "1920x1080", "-i", png_raw]
        smk = os.path.join(tmp, "smacker_1024x768.smk")
        smk_source = ["-stream_loop", str(SMK_FRAMES // 4 - 1), "-i", smk]
        voices = short_voices = None
        for _ in range(RUNS):
            # Each of ours first (its first run writes the peers' input), then its peers.
            ours.add_all(bench_once(os.path.join(bench_dir, "bench_pixel_filter"),
                                    r"^pixel_filter/640x480/full_change(_busy)?/2/[01]/", tmp))
            peer.add("null1", ffmpeg_once(source + one + ["-vf", "null", "-f", "null", "-"], FILTER_FRAMES))
            peer.add("xbr1", ffmpeg_once(source + one + ["-vf", "xbr=2", "-f", "null", "-"], FILTER_FRAMES))
            peer.add("null_all", ffmpeg_once(source + ["-vf", "null", "-f", "null", "-"], FILTER_FRAMES))
            peer.add("xbr_all", ffmpeg_once(source + ["-vf", "xbr=2", "-f", "null", "-"], FILTER_FRAMES))

            ours.add_all(bench_once(os.path.join(bench_dir, "bench_png"), r"^png/encode/", tmp))
            peer.add("png_null", ffmpeg_once(png_source + ["-f", "null", "-"], PNG_FRAMES))
            peer.add("png_ff", ffmpeg_once(png_source + ["-c:v", "png", "-pix_fmt", "rgb24", "-compression_level", "0",
                                                         "-f", "null", "-"], PNG_FRAMES))
            with open(png_raw, "rb") as f:
                pixels = f.read()
            peer.add("zlib_ms", zlib_stored_ms(pixels))

            ours.add_all(bench_once(os.path.join(bench_dir, "bench_pack"), r"^BM_unpack(_kept)?$", tmp))
            save_like_path = os.path.join(tmp, "pack_save_like.bin")
            with open(save_like_path, "rb") as f:
                save_like = f.read()
            peer.add("inflate_ms", zlib_inflate_ms(save_like))
            if has_zstd:
                z = zstd_once_ms(save_like_path, len(save_like))
                if z is not None:
                    peer.add("zstd_ms", z)

            ours.add_all(bench_once(os.path.join(bench_dir, "bench_smacker"), r"^BM_FullBlockFrames$", tmp))
            if os.path.exists(smk):
                peer.add("smk_read", ffmpeg_once(smk_source + one + ["-c:v", "copy", "-an", "-f", "null", "-"],
                                                 SMK_FRAMES))
                peer.add("smk_decode", ffmpeg_once(smk_source + one + ["-an", "-f", "null", "-"], SMK_FRAMES))

            ours.add_all(bench_once(os.path.join(bench_dir, "bench_audio_mix"), r"^BM_MixOneSecond16Voices$", tmp))
            if has_sox:
                if voices is None:
                    voices, short_voices = write_voices(tmp, SOX_LONG_S), write_voices(tmp, 0.05)
                peer.add("sox_s", (child_cpu_s(sox_mix(voices)) - child_cpu_s(sox_mix(short_voices)))
                         / (SOX_LONG_S - 0.05))
    mb = len(save_like) / 2**20  # as the benchmark counts its bytes per second
    xbr1 = (peer["xbr1.real"] - peer["null1.real"]) * 1e3
    xbr_all = (peer["xbr_all.real"] - peer["null_all.real"]) * 1e3
    png_ff = (peer["png_ff.cpu"] - peer["png_null.cpu"]) * 1e3
    zlib_ms, inflate_ms = peer["zlib_ms"], peer["inflate_ms"]
    zstd_ms = peer["zstd_ms"] if "zstd_ms" in peer else None

    mine = lambda name: ours[name]  # noqa: E731
    print("  what                                          tolvane       peer                             peer        peer/tolvane  goal")
    row("pixel-art x2 640x480, one thread", mine("pixel_filter/640x480/full_change/2/1/real_time"),
        xbr1, "ffmpeg xbr=2, one thread", ">= x3")
    row("pixel-art x2 640x480, automatic threads", mine("pixel_filter/640x480/full_change/2/0/real_time"),
        xbr_all, "ffmpeg xbr=2, all threads", ">= x2")
    busy_auto = mine("pixel_filter/640x480/full_change_busy/2/0/min_time:0.500/real_time")
    busy_one = mine("pixel_filter/640x480/full_change_busy/2/1/min_time:0.500/real_time")
    print(f"  {'pixel-art x2, load threads on every core':<44} automatic {busy_auto:.3f} ms, one thread "
          f"{busy_one:.3f} ms (automatic no slower: {'yes' if busy_auto <= busy_one * 1.05 else 'NO'})")
    png = mine("png/encode/1920x1080")
    row("PNG 1920x1080 stored deflate", png, png_ff, "ffmpeg png level 0 (cpu)", "< 1 ms")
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
    smk_ms = None
    if "smk_decode.real" in peer and "BM_FullBlockFrames" in ours:
        smk_ms = (peer["smk_decode.real"] - peer["smk_read.real"]) * 1e3
        row("Smacker 1024x768 full blocks, a frame", mine("BM_FullBlockFrames"), smk_ms,
            "ffmpeg smackvid, one thread", ">= x1")
    else:
        print(f"  {'Smacker 1024x768 full blocks, a frame':<44} no figure (no benchmark or no file)")
    sox_ms = None
    if "sox_s" in peer and "BM_MixOneSecond16Voices" in ours:
        sox_ms = peer["sox_s"] * 1e3
        row("mix 16 voices, one second of output", mine("BM_MixOneSecond16Voices"), sox_ms,
            "sox -m, one rate, no resampling", ">= x1")
    else:
        print(f"  {'mix 16 voices, one second of output':<44} sox is not installed (Debian package sox): no figure")
    print(f"load {load()} at the end")
    if len(sys.argv) > 2:
        # The ratios for scripts/bench_goals.py.
        peers = {"xbr_one_thread": xbr1 / mine("pixel_filter/640x480/full_change/2/1/real_time"),
                 "png_ms": png}
        if zstd_ms is not None:
            peers["zstd_fresh"] = zstd_ms / unpack
            peers["zstd_kept"] = zstd_ms / mine("BM_unpack_kept")
        if smk_ms is not None:
            peers["smacker"] = smk_ms / mine("BM_FullBlockFrames")
        if sox_ms is not None:
            peers["mixer"] = sox_ms / mine("BM_MixOneSecond16Voices")
        with open(os.path.join(sys.argv[2], "peers.json"), "w") as f:
            json.dump(peers, f)
    return 0


def zlib_stored_ms(pixels):
    """One timing of zlib's stored deflate and CRC of the frame's RGB rows, in ms."""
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
    t = time.perf_counter()
    z = zlib.compress(rgb, 0)
    zlib.crc32(z)
    return (time.perf_counter() - t) * 1e3


def zlib_inflate_ms(data):
    """zlib level 1 inflating the unpacking benchmark's data: the median of
    four timings, in ms."""
    deflated = zlib.compress(data, 1)
    times = []
    for _ in range(4):
        t = time.perf_counter()
        zlib.decompress(deflated)
        times.append(time.perf_counter() - t)
    return statistics.median(times) * 1e3


if __name__ == "__main__":
    sys.exit(main())
