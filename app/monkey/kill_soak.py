#!/usr/bin/env python3
"""The kill soak: SIGKILLs the game at random moments while it plays and writes progress, and checks
the store after every kill.

  kill_soak.py BUILD_DIR SCRIPTS_DIR N [SEED]

Rounds alternate between the monkey driver (random play over every scene, writing a frame marker
into the store each frame and printing "saved N" once frame N is on disk) and the play scripts
(levels won and lost, progress written). One store is kept across all rounds, as a player's would
be. After each kill, `snapmire_monkey --check-store` runs the database's integrity check, opens the
store as the game would, checks every key's range and that the marker belongs to one frame; for a
monkey round the stored frame must be the last one reported saved or the one after it (the frame
in progress). A store set aside as corrupt counts as a fault too. Prints the counts at the end;
exits non-zero when any round found a fault. Prints progress every ten kills; SIGTERM or Ctrl-C
stops it: the running game is killed, the temporary folder removed, and the counts so far printed
with a non-zero exit.
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class Stopped(Exception):
    def __init__(self, signum):
        super().__init__(signal.Signals(signum).name)
        self.signum = signum


def stop(signum, _frame):
    raise Stopped(signum)


def summary(counts, started):
    return (f"{counts['rounds']} kills in {time.time() - started:.0f} s; corrupt stores {counts['corrupt']}, "
            f"torn frames {counts['torn']}, lost frames {counts['lost']} (of {counts['frames_checked']} checked), "
            f"stores set aside {counts['set_aside']}, unreadable {counts['unreadable']}")


def main():
    build, scripts_dir, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    game = os.path.join(build, "app", "snapmire")
    monkey = os.path.join(build, "app", "snapmire_monkey")
    scripts = sorted(os.path.join(scripts_dir, f) for f in os.listdir(scripts_dir) if f.endswith(".txt"))
    folder = tempfile.mkdtemp(prefix="snapmire-soak-")
    store = os.path.join(folder, "prefs.db")
    counts = {"rounds": 0, "corrupt": 0, "torn": 0, "lost": 0, "set_aside": 0, "unreadable": 0, "frames_checked": 0}
    started = time.time()
    running = []
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        for i in range(rounds):
            monkey_round = i % 2 == 0
            if monkey_round:
                cmd = [monkey, "--seconds", "600", "--seed", str(rng.randrange(1 << 30)), "--store", store, "--marker"]
            else:
                cmd = [game, "--headless", "--prefs", store, "--script", rng.choice(scripts)]
            out = tempfile.TemporaryFile()
            proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL)
            running.append(proc)
            # Kill some time after the first frame reached the disk (monkey) or after start (scripts).
            if monkey_round:
                deadline = time.time() + 20
                while time.time() < deadline and proc.poll() is None:
                    out.seek(0)
                    if b"saved 1\n" in out.read():
                        break
                    time.sleep(0.01)
            time.sleep(rng.uniform(0.0, 1.5))
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
            proc.wait()
            running.remove(proc)
            out.seek(0)
            lines = out.read().split(b"\n")
            saved = [int(l.split()[1]) for l in lines if l.startswith(b"saved ")]
            last_saved = saved[-1] if saved else 0
            counts["rounds"] += 1

            check = subprocess.run([monkey, "--check-store", store, "--marker"], capture_output=True, text=True)
            problem = check.stderr.strip()
            if check.returncode != 0:
                if "corrupt" in problem:
                    counts["corrupt"] += 1
                elif "two frames" in problem:
                    counts["torn"] += 1
                else:
                    counts["unreadable"] += 1
                print(f"round {i + 1}: {problem}", file=sys.stderr)
            elif monkey_round and saved:
                stored = int(check.stdout.split()[1])
                counts["frames_checked"] += 1
                if stored < last_saved or stored > last_saved + 1:
                    counts["lost"] += 1
                    print(f"round {i + 1}: frame {last_saved} was reported saved, the store holds frame {stored}",
                          file=sys.stderr)
            aside = [f for f in os.listdir(folder) if ".corrupt-" in f]
            if aside:
                counts["set_aside"] += len(aside)
                print(f"round {i + 1}: the store was set aside: {aside}", file=sys.stderr)
                for f in aside:
                    os.remove(os.path.join(folder, f))
            if (i + 1) % 10 == 0:
                print(f"soak: {summary(counts, started)}, {rounds - i - 1} to go", file=sys.stderr, flush=True)
    except Stopped as stopped:
        for proc in running:
            proc.kill()
            proc.wait()
        print(f"soak: stopped by {stopped} after {summary(counts, started)} (of {rounds} asked)", file=sys.stderr)
        return 128 + stopped.signum
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    faults = counts["corrupt"] + counts["torn"] + counts["lost"] + counts["set_aside"] + counts["unreadable"]
    print(f"soak: {summary(counts, started)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
