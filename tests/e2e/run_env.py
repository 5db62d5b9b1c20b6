"""The environment the end-to-end checks run the real program in: the headless
backend, the synthetic installation and fresh user folders inside `tmp`."""

import os
import subprocess

# The synthetic installation's table key (tools/synth writes its tables with it).
XTX_KEY = "0x5EC2A71B"
XTX_TAIL = "3c5a1e6b2d4f"


def isolated(tmp, install):
    """Returns (env, cwd): no XDG folder or HOME of the user, the headless
    backend, the installation at `install`, and an empty working folder."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME"):
        env[name] = os.path.join(tmp, name.lower())
        os.makedirs(env[name])
    env.update(TOLVANE_BACKEND="headless", TOLVANE_GAME_DIR=install, TOLVANE_XTX_KEY=XTX_KEY,
               TOLVANE_XTX_TAIL=XTX_TAIL)
    env.pop("TOLVANE_GAME_EXE", None)
    cwd = os.path.join(tmp, "cwd")
    os.makedirs(cwd)
    return env, cwd


# The failures of a check script, printed as they are found.
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def listing(save_chunks, path):
    """The chunks of a saved game as save_chunks lists them (number, word,
    length, hash), and its additions' line."""
    out = subprocess.run([save_chunks, path], capture_output=True, text=True, check=True).stdout.splitlines()
    chunks = [tuple(int(f, 16) if i == 4 else int(f) for i, f in enumerate(l.split()) if i > 0)
              for l in out if l.startswith("chunk ")]
    return chunks, [l for l in out if l.startswith("additions ")]


def cities(synth_city, tmp):
    """The synthetic cities, written into `tmp`/cities: file by city name."""
    listed = subprocess.run([synth_city, os.path.join(tmp, "cities")], capture_output=True, text=True, check=True)
    return {os.path.basename(p)[:-4]: p for p in listed.stdout.split()}
