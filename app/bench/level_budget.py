#!/usr/bin/env python3
"""The level frames against a fixed anchor: a small standard GL scene timed on the same machine.

  level_budget.py LEVEL_FRAME_BENCH [BENCHMARK ARGS...]

Runs glmark2's horse model scene (1280 x 720, offscreen, in a virtual X server), then the level frame
benchmark, then the horse again, all with the same CPU set and LP_NUM_THREADS (2 unless set), and
prints per level the drawn frame (logic and drawing) median and 99th percentile as multiples of the
horse frame (the mean of the two runs). The budget: median at most 3 times the horse, 99th
percentile at most 5 times. Both horse runs and the load average are printed, so a reader can tell
a run the machine disturbed (the two horses far apart, a load above the core count). The exit code
is the benchmark's, or 1 when the anchor cannot run; levels over budget do not fail the run: the
figures are for people to read.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

MEDIAN_BUDGET = 3.0
P99_BUDGET = 5.0
ANCHOR = ["glmark2", "-s", "1280x720", "--off-screen", "-b", "build:model=horse"]


def anchor_ms(env):
    """One horse run: its frame time in milliseconds, or None with the reason printed."""
    if not shutil.which("glmark2") or not shutil.which("xvfb-run"):
        print("level_budget: glmark2 or xvfb-run is missing (./x deps bench installs them)", file=sys.stderr)
        return None
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + ANCHOR
    run = subprocess.run(cmd, env=env, capture_output=True, text=True)
    out = run.stdout + run.stderr
    # "[build] model=horse: FPS: 606 FrameTime: 1.651 ms"; FrameTime is 1000 / FPS.
    found = re.search(r"model=horse: FPS: (\d+(?:\.\d+)?)", out)
    if run.returncode != 0 or not found or float(found.group(1)) <= 0:
        print(f"level_budget: the horse run failed (exit {run.returncode}):\n{out}", file=sys.stderr)
        return None
    return 1000.0 / float(found.group(1))


def load_average():
    return " ".join(f"{x:.1f}" for x in os.getloadavg())


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench, args = sys.argv[1], sys.argv[2:]
    env = dict(os.environ)
    env.setdefault("LP_NUM_THREADS", "2")
    print(f"level_budget: LP_NUM_THREADS={env['LP_NUM_THREADS']}, {len(os.sched_getaffinity(0))} cores, "
          f"load average {load_average()} at the start")

    before = anchor_ms(env)
    if before is None:
        return 1
    print(f"level_budget: horse frame before the levels {before:.3f} ms")

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "levels.json")
        # The benchmark's own table still prints as it runs; the JSON copy is read for the ratios.
        sys.stdout.flush()
        code = subprocess.run([bench, *args, f"--benchmark_out={out}", "--benchmark_out_format=json"],
                              env=env).returncode
        try:
            with open(out) as f:
                runs = json.load(f).get("benchmarks", [])
        except (OSError, ValueError) as error:
            print(f"level_budget: no benchmark results to read: {error}", file=sys.stderr)
            return code or 1

    after = anchor_ms(env)
    if after is None:
        return 1
    horse = (before + after) / 2.0
    print(f"level_budget: horse frame after the levels {after:.3f} ms; anchor {horse:.3f} ms; "
          f"load average {load_average()} at the end")

    rows = [r for r in runs if "frame_med_ms" in r]
    if not rows:
        print("level_budget: the benchmark ran no level", file=sys.stderr)
        return code or 1
    print(f"\n{'level':<12} {'median ms':>9} {'p99 ms':>7} {'median x':>8} {'p99 x':>6}  budget "
          f"(median <= {MEDIAN_BUDGET:g}x, p99 <= {P99_BUDGET:g}x)")
    meeting = 0
    for r in rows:
        med, p99 = r["frame_med_ms"], r["frame_p99_ms"]
        ok = med <= MEDIAN_BUDGET * horse and p99 <= P99_BUDGET * horse
        meeting += ok
        print(f"{r.get('label', r['name']):<12} {med:9.2f} {p99:7.2f} {med / horse:8.2f} {p99 / horse:6.2f}  "
              f"{'meets' if ok else 'over'}")
    print(f"\nlevel_budget: {meeting} of {len(rows)} levels meet the budget against a {horse:.3f} ms horse frame")
    return code


if __name__ == "__main__":
    sys.exit(main())
