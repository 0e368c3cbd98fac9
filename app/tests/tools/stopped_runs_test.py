#!/usr/bin/env python3
"""Runs stopped by a signal fail and say how far they got: the monkey, a headless game with a
time limit, and the kill soak (which also removes its temporary folder and reports every ten kills).

  stopped_runs_test.py BUILD_DIR SOURCE_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def run_and_stop(cmd, env, ready, timeout=120):
    """Starts cmd, sends SIGTERM once `ready(stderr so far)` holds, returns (status, stderr)."""
    err = tempfile.TemporaryFile()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
    deadline = time.time() + timeout
    while time.time() < deadline and proc.poll() is None:
        err.seek(0)
        if ready(err.read().decode(errors="replace")):
            break
        time.sleep(0.05)
    if proc.poll() is not None:
        err.seek(0)
        return proc.returncode, "ended before the signal: " + err.read().decode(errors="replace")
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None, "did not stop within 60 s of SIGTERM"
    err.seek(0)
    return proc.returncode, err.read().decode(errors="replace")


def main():
    build, source = sys.argv[1], sys.argv[2]
    failures = []
    scratch = tempfile.mkdtemp(prefix="snapmire-stop-test-")
    env = dict(os.environ, TMPDIR=scratch)
    started = time.time()

    def after(seconds):
        return lambda _: time.time() - started >= seconds

    cases = [
        ("monkey", [os.path.join(build, "app", "snapmire_monkey"), "--seconds", "300", "--seed", "5",
                    "--store", "odd"], after(3), "monkey: stopped by SIGTERM after "),
        ("headless game", [os.path.join(build, "app", "snapmire"), "--headless", "--fresh",
                           "--realtime", "--seconds", "3600"], after(3),
         "snapmire: stopped by SIGTERM after "),
        ("kill soak", [sys.executable, os.path.join(source, "app", "monkey", "kill_soak.py"), build,
                       os.path.join(source, "app", "tests", "scripts"), "1000", "3"],
         lambda err: "soak: 10 kills" in err, "soak: stopped by SIGTERM after 1"),
    ]
    for name, cmd, ready, expected in cases:
        started = time.time()
        status, err = run_and_stop(cmd, env, ready)
        if status != 128 + signal.SIGTERM:
            failures.append(f"{name}: exit status {status}, expected {128 + signal.SIGTERM}: {err[-600:]}")
        elif expected not in err:
            failures.append(f"{name}: no \"{expected}\" in: {err[-600:]}")
        left = os.listdir(scratch)
        if left:
            failures.append(f"{name}: left {left} in the temporary folder")
        print(f"{name}: {err.strip().splitlines()[-1] if err.strip() else '(nothing)'}")
    shutil.rmtree(scratch, ignore_errors=True)
    for f in failures:
        print("FAILED " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
