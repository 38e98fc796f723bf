#!/usr/bin/env python3
"""scripts/check-floors on small trees with planted faults: each fault is
reported with its file and line (exit 1), a tree that keeps to the floors
passes (exit 0).

  tests/floors/check_floors_test.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check-floors")

# A small house that keeps to the floors; each case adds files to it. Desk
# and Map use each other through their sources, which is no include circle.
GOOD = {
    "src/platform/engine/Node.h": "#pragma once\n",
    "src/core/GameSet.h": '#pragma once\n#include "platform/engine/Node.h"\n',
    "src/core/GameSet.cpp": '#include "core/GameSet.h"\n',
    "src/floor/Map.h": '#pragma once\n#include "core/GameSet.h"\n',
    "src/floor/Desk.h": "#pragma once\nclass Map;\n",
    "src/floor/Desk.cpp": '#include "floor/Desk.h"\n#include "floor/Map.h"\n',
    "src/floor/Map.cpp": '#include "floor/Map.h"\n#include "floor/Desk.h"\n',
    "src/game/GameManager.h": '#pragma once\n#include <vector>\n#include "floor/Map.h"\n',
    "apps/headless/Runner.cpp": '#include "game/GameManager.h"\n#include "headless/autoplay/Bot.h"\n',
    "apps/headless/autoplay/Bot.h": '#pragma once\n#include "core/GameSet.h"\n',
}

# (name, files added, exit status, texts the report must hold)
CASES = [
    ("a tree that keeps to the floors", {}, 0, ["nothing points up, no circles"]),
    ("an include of a higher floor", {"src/core/PayStep.cpp": '#include "core/GameSet.h"\n  #  include "floor/Map.h"\n'}, 1,
     ['src/core/PayStep.cpp:2: includes "floor/Map.h" from a higher floor (src/floor above src/core)']),
    ("the bot includes the runner above it", {"apps/headless/autoplay/Bot.cpp": '#include "headless/Runner.h"\n',
                                              "apps/headless/Runner.h": "#pragma once\n"}, 1,
     ['apps/headless/autoplay/Bot.cpp:1: includes "headless/Runner.h" from a higher floor']),
    ("headers that include each other", {"src/floor/Truck.h": '#pragma once\n#include "floor/Unlock.h"\n',
                                         "src/floor/Unlock.h": '#pragma once\n#include "floor/Truck.h"\n'}, 1,
     ["2 files include each other in a circle", "src/floor/Truck.h -> src/floor/Unlock.h (src/floor/Truck.h:2)",
      "src/floor/Unlock.h -> src/floor/Truck.h (src/floor/Unlock.h:2)"]),
    ("a longer circle through three headers", {"src/core/A.h": '#include "core/B.h"\n', "src/core/B.h": '#include "core/C.h"\n',
                                               "src/core/C.h": '#include "core/A.h"\n'}, 1,
     ["3 files include each other in a circle"]),
    ("an include of a file that is not there", {"src/floor/Coin.cpp": '#include "floor/Coins.h"\n'}, 1,
     ['src/floor/Coin.cpp:1: includes "floor/Coins.h", which is no file under src or apps/']),
    ("a folder on no floor", {"src/extras/Thing.h": "#pragma once\n"}, 1,
     ["src/extras/Thing.h: its folder src/extras is on no floor"]),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


def main():
    failed = 0
    for name, added, status, texts in CASES:
        code, out = run({**GOOD, **added})
        missing = [t for t in texts if t not in out]
        if code != status or missing:
            failed += 1
            print(f"FAIL {name}: exit {code} (wanted {status}); missing {missing}\n{out}")
        else:
            print(f"ok   {name}")
    code, out = run({})
    if code != 2:
        failed += 1
        print(f"FAIL an empty tree: exit {code} (wanted 2)\n{out}")
    else:
        print("ok   an empty tree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
