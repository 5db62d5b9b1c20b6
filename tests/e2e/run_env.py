"""The environment the end-to-end checks run the real program in: the headless
backend, the synthetic installation and fresh user folders inside `tmp`."""

import os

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
