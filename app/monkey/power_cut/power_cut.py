#!/usr/bin/env python3
"""The power-cut harness: cuts the power under the game while it plays and saves, and checks what
the store kept.

  power_cut.py BUILD_DIR N [SEED]

Each round runs snapmire_monkey on one store kept across all rounds, as a player's would be: the
autoplay bot (which wins levels, so progress is saved) and random input in real time (which also
saves a frame marker every frame) take turns. The power-cut
shim is preloaded, so every store file's content at its last fsync/fdatasync is kept aside. At a
random moment the game is killed and each file is put back as it was at its last sync (a file never
synced is removed): every write the disk had not been made to keep is lost, as in a power cut.
Then:
  - `snapmire_monkey --check-store` runs the integrity check and opens the store as the game does;
  - `snapmire prefs dump` lists what the store holds, which must be exactly the values after one of
    the batches the monkey logged (`--commits`), and that batch must be no older than the last one
    logged more than 1 s before the cut, and no older than the last batch of progress (a won level,
    a reward, a purchase) logged before the cut (given the 50 ms a sync may take to return).
Prints a line every ten cuts and the counts at the end; exits non-zero when any round found a fault.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SUFFIXES = ["", "-wal", "-shm", "-journal"]
KEEP_SECONDS = 1.0   # what was saved this long before the cut must be kept
SYNC_MARGIN = 0.05   # a progress batch logged this long before the cut has returned from its sync


def read_log(path):
    """The values at start and every logged batch: (start dict, [(seconds, progress, changes)])."""
    start, batches, current = None, [], None
    with open(path, "rb") as f:
        for raw in f:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            fields = line.split("\t")
            if len(fields) == 3 and fields[1] in ("int", "float") and current is not None:
                current[fields[0]] = (fields[1], fields[2])
                continue
            current = None
            if line == "start":
                start = {}
                current = start
            elif line.startswith("commit "):
                parts = line.split()
                if len(parts) == 3:
                    changes = {}
                    batches.append((float(parts[1]), parts[2] == "1", changes))
                    current = changes
    return start, batches


def dump(build, store):
    out = subprocess.run([os.path.join(build, "app", "snapmire"), "--prefs", store, "prefs", "dump"],
                         capture_output=True, text=True)
    values = {}
    for line in out.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) == 3:
            values[fields[0]] = (fields[1], fields[2])
    return out.returncode, values, out.stderr.strip()


def main():
    build, rounds = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    monkey = os.path.join(build, "app", "snapmire_monkey")
    shim = os.path.join(build, "app", "monkey", "power_cut", "libsnapmire_power_cut_shim.so")
    for needed in (monkey, shim):
        if not os.path.exists(needed):
            print(f"power cut: {needed} is missing; build first", file=sys.stderr)
            return 2
    folder = tempfile.mkdtemp(prefix="snapmire-power-cut-")
    store = os.path.join(folder, "prefs.db")
    shadow = os.path.join(folder, "synced")
    counts = {"cuts": 0, "corrupt": 0, "unmatched": 0, "lost": 0, "lost_progress": 0, "set_aside": 0,
              "progress_batches": 0, "batches": 0}
    worst_gap = 0.0  # the longest time between a batch lost and the cut
    started = time.time()

    def restore():
        for suffix in SUFFIXES:
            kept = os.path.join(shadow, "prefs.db" + suffix)
            target = store + suffix
            if os.path.exists(kept):
                shutil.copyfile(kept, target)
            elif os.path.exists(target):
                os.remove(target)

    def stop(signum, _frame):
        shutil.rmtree(folder, ignore_errors=True)
        print(f"power cut: stopped by signal {signum} after {counts['cuts']} cuts", file=sys.stderr)
        sys.exit(1)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        for i in range(rounds):
            # What is on the disk now is what counts as synced when the round begins.
            shutil.rmtree(shadow, ignore_errors=True)
            os.makedirs(shadow)
            for suffix in SUFFIXES:
                if os.path.exists(store + suffix):
                    shutil.copyfile(store + suffix, os.path.join(shadow, "prefs.db" + suffix))
            env = dict(os.environ)
            env["LD_PRELOAD"] = shim
            env["POWER_CUT_STORE"] = store
            env["POWER_CUT_SHADOW"] = shadow
            env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
            cmd = [monkey, "--seconds", "600", "--seed", str(rng.randrange(1 << 30)), "--store", store,
                   "--commits"]
            # The bot's rounds, as fast as the machine allows, win levels and save their progress; the
            # random rounds run in real time, as a player's game does, and also save a frame marker
            # in every frame, so a commit is made all the time.
            bot = i % 2 == 0
            cmd += ["--bot"] if bot else ["--marker", "--realtime"]
            log_path = os.path.join(folder, "commits.log")
            with open(log_path, "wb") as out:
                proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL, env=env)
                deadline = time.time() + 30
                while time.time() < deadline and proc.poll() is None:
                    with open(log_path, "rb") as f:
                        if b"\ncommit " in f.read():
                            break
                    time.sleep(0.01)
                time.sleep(rng.uniform(0.2, 4.0 if bot else 8.0))
                cut = time.monotonic()
                if proc.poll() is None:
                    proc.send_signal(signal.SIGKILL)
                proc.wait()
            restore()
            counts["cuts"] += 1
            start, batches = read_log(log_path)
            problems = []

            check = subprocess.run([monkey, "--check-store", store], capture_output=True, text=True)
            if check.returncode != 0:
                counts["corrupt"] += 1
                problems.append(check.stderr.strip())
            aside = [f for f in os.listdir(folder) if ".corrupt-" in f]
            if aside:
                counts["set_aside"] += len(aside)
                problems.append(f"the store was set aside: {aside}")
                for f in aside:
                    os.remove(os.path.join(folder, f))
            rc, kept, error = dump(build, store)
            if rc != 0:
                problems.append(f"prefs dump failed: {error}")
            elif start is not None:
                # The states after each batch; the store must hold one of them.
                states = [dict(start)]
                for _, _, changes in batches:
                    state = dict(states[-1])
                    state.update(changes)
                    states.append(state)
                matches = [k for k, state in enumerate(states) if state == kept]
                must = 0  # the oldest state the store may hold
                for k, (seconds, progress, _) in enumerate(batches, start=1):
                    if seconds <= cut - KEEP_SECONDS:
                        must = max(must, k)
                    if progress and seconds <= cut - SYNC_MARGIN:
                        must = max(must, k)
                counts["batches"] += len(batches)
                counts["progress_batches"] += sum(1 for b in batches if b[1])
                if not matches:
                    counts["unmatched"] += 1
                    last = states[-1]
                    diff = sorted(k for k in set(last) | set(kept) if last.get(k) != kept.get(k))
                    problems.append(f"the store holds no state that was saved; differs from the last in {diff[:8]}")
                else:
                    held = max(matches)
                    if held < len(batches):
                        worst_gap = max(worst_gap, cut - batches[held][0])
                    if held < must:
                        lost_progress = any(b[1] for b in batches[held:must])
                        counts["lost_progress" if lost_progress else "lost"] += 1
                        problems.append(f"holds the state after batch {held} of {len(batches)}, but batch {must}"
                                        f" was saved {cut - batches[must - 1][0]:.2f} s before the cut")
            for p in problems:
                print(f"cut {i + 1} ({'bot' if i % 2 == 0 else 'random'}): {p}", file=sys.stderr)
            if (i + 1) % 10 == 0:
                print(f"power cut: {i + 1} cuts, {time.time() - started:.0f} s", file=sys.stderr)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    faults = counts["corrupt"] + counts["unmatched"] + counts["lost"] + counts["lost_progress"] + counts["set_aside"]
    print(f"power cut: {counts['cuts']} cuts in {time.time() - started:.0f} s; corrupt stores {counts['corrupt']}, "
          f"stores set aside {counts['set_aside']}, holding no saved state {counts['unmatched']}, "
          f"losing a batch saved over {KEEP_SECONDS:.0f} s before the cut {counts['lost']}, "
          f"losing progress {counts['lost_progress']} ({counts['batches']} batches logged, "
          f"{counts['progress_batches']} of progress); longest unsynced time at a cut {worst_gap:.2f} s")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
