#!/usr/bin/env python3
"""Whole-process benchmark of the command line against a private scheduler.

Each row pairs the program, started as a script starts it, with another
whole process doing the same with the least work: the best libcups path
(best_path: one connection, the queue looked up and described once,
Create-Job and Send-Document per copy, the program's own document) or
`lpstat -e`. Rounds alternate which goes first, after a warm-up of each;
every run starts with an idle scheduler. A print is timed twice: from the
start of the process to its exit, and to the moment the scheduler logged
that it had the last whole document ("File of type ... queued", with
microseconds). Medians with min and max; the ratio is taken round by
round and compared with its limit.

    process_bench.py BUILD-DIR SCHEDULER-DIR [ROUNDS]
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import time

build = os.path.abspath(sys.argv[1])
cups = os.path.abspath(sys.argv[2])
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
program = os.path.join(build, "app", "diffraction-grating")
best = os.path.join(build, "tests", "bench", "best_path")
log_path = os.path.join(cups, "log", "error_log")
queues_total = 200
# The program's own cache folder, never the user's.
cache_home = os.path.join(cups, "cache-home")
env = dict(os.environ, XDG_CACHE_HOME=cache_home)
env.pop("QT_QPA_PLATFORM", None)
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)

accepted_re = re.compile(rb"^I \[([^\]]+)\] \[Job \d+\] File of type \S+ queued by")


def log_time(stamp):
    return datetime.datetime.strptime(stamp.decode(), "%d/%b/%Y:%H:%M:%S.%f %z").timestamp()


def admin(*args):
    subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def idle():
    subprocess.run(["cancel", "-a"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(600):
        out = subprocess.run(["lpstat", "-o"], env=env, capture_output=True).stdout
        if not out.strip():
            return
        time.sleep(0.05)
    raise SystemExit("the scheduler did not become idle")


def accepted_since(offset, wanted):
    """Times of the documents the scheduler took since `offset` of its log."""
    for _ in range(200):
        with open(log_path, "rb") as f:
            f.seek(offset)
            times = [log_time(m.group(1)) for m in map(accepted_re.match, f.read().splitlines()) if m]
        if len(times) >= wanted:
            return times
        time.sleep(0.01)
    raise SystemExit("the scheduler logged %d of %d documents" % (len(times), wanted))


class Run:
    def __init__(self, argv, documents=0, before=None, check_output=None):
        self.argv, self.documents, self.before, self.check_output = argv, documents, before, check_output

    def __call__(self):
        if self.documents:
            idle()
        if self.before:
            self.before()
        offset = os.path.getsize(log_path)
        start_wall = time.time()
        start = time.perf_counter()
        proc = subprocess.Popen(self.argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = proc.communicate()
        end = time.perf_counter()
        if proc.returncode != 0:
            raise SystemExit("%s failed (%d): %s" % (" ".join(self.argv), proc.returncode, err.decode()))
        if self.check_output and not self.check_output(out):
            raise SystemExit("%s printed the wrong thing: %s" % (" ".join(self.argv), out.decode()[:300]))
        exit_ms = (end - start) * 1e3
        if not self.documents:
            return exit_ms, exit_ms
        times = accepted_since(offset, self.documents)
        return exit_ms, (max(times) - start_wall) * 1e3


def stats(v):
    v = sorted(v)
    n = len(v)
    med = v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2
    return med, v[0], v[-1]


rows = []


def pair(name, a, b, limit, accepted=True, b_name="best path"):
    a(), b()  # warm-up
    ra, rb = [], []
    for i in range(rounds):
        if i % 2:
            y = b()
            x = a()
        else:
            x = a()
            y = b()
        ra.append(x)
        rb.append(y)
    for which, label in ((0, "exec to exit"),) + (((1, "until the last document accepted"),) if accepted else ()):
        av = [r[which] for r in ra]
        bv = [r[which] for r in rb]
        ratio = [x / y for x, y in zip(av, bv)]
        rows.append((name + ", " + label, stats(av), stats(bv), stats(ratio), limit, b_name))
        sys.stderr.write("%s, %s: %.1f / %.1f ms\n" % (name, label, stats(av)[0], stats(bv)[0]))


def table():
    print("| measure | program ms (min–max) | %s ms (min–max) | ratio per round (min–max) | limit |" % "other")
    print("|---|---|---|---|---|")
    for name, a, b, r, limit, b_name in rows:
        print("| %s (vs %s) | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) | %.2f (%.2f–%.2f) | %.2f %s |"
              % (name, b_name, *a, *b, *r, limit, "met" if r[0] <= limit else "MISSED"))
    print("(%d interleaved rounds after a warm-up of each, alternating which goes first)" % rounds)


def capture_document(queue, args):
    """The program's own document for `queue`, as the scheduler spooled it."""
    spool = os.path.join(cups, "spool")
    idle()
    admin("cupsdisable", queue)
    Run([program, "--print", "--printer", queue] + args, documents=1)()
    names = sorted(n for n in os.listdir(spool) if n.startswith("d"))
    kept = os.path.join(cups, queue + "-document")
    shutil.copy(os.path.join(spool, names[-1]), kept)
    admin("cupsenable", queue)
    idle()
    # A PDF, or the raster the program writes itself for a raster driver:
    # the best path sends the very same bytes.
    with open(kept, "rb") as f:
        if f.read(4) not in (b"%PDF", b"RaS2", b"RaS3", b"2SaR", b"3SaR", b"UNIR"):
            raise SystemExit("no document the program makes was captured for " + queue)
    return kept


def main():
    shutil.rmtree(cache_home, ignore_errors=True)
    # A large real description: Gutenprint's expert one for an Epson
    # Stylus Photo R2880 (some 200 KB, 119 options).
    admin("lpadmin", "-p", "epson", "-E", "-v", "capture:" + cups + "/out", "-m",
          "gutenprint.5.3://escp2-r2880/expert", "-o", "printer-error-policy=abort-job")
    ppd = os.path.join(cups, "etc", "ppd", "epson.ppd")
    sys.stderr.write("epson: %d bytes, %d options\n"
                     % (os.path.getsize(ppd), open(ppd, "rb").read().count(b"\n*OpenUI")))
    raw_args = ["--lpi", "200", "--dpi", "600", "--landscape"]
    epson_args = ["--lpi", "100", "--dpi", "720"]
    raw_doc = capture_document("grating", raw_args)
    epson_doc = capture_document("epson", epson_args)

    def cli(queue, copies, args):
        return Run([program, "--print", "--printer", queue, "--copies", str(copies)] + args, documents=copies)

    def bp(queue, copies, doc, landscape=False):
        return Run([best, queue, str(copies), doc] + (["landscape"] if landscape else []), documents=copies)

    def cold():
        shutil.rmtree(cache_home, ignore_errors=True)

    pair("`--print --copies 20`, raw queue", cli("grating", 20, raw_args), bp("grating", 20, raw_doc, True), 1.2)
    pair("`--print` 1 copy, raw queue", cli("grating", 1, raw_args), bp("grating", 1, raw_doc, True), 1.5)
    pair("`--print` 1 copy, Gutenprint expert description", cli("epson", 1, epson_args),
         bp("epson", 1, epson_doc), 1.5)
    pair("`--print --copies 20`, Gutenprint expert description", cli("epson", 20, epson_args),
         bp("epson", 20, epson_doc), 1.2)
    cold_run = cli("epson", 1, epson_args)
    cold_run.before = cold
    pair("`--print` 1 copy, Gutenprint expert description, no cache yet", cold_run, bp("epson", 1, epson_doc), 1.5)

    # Raster drivers at 600 and 1200 DPI: the program's own raster, the
    # same bytes sent by the best path.
    for queue, model in (("brlaser", "drv:///brlaser.drv/brl2340d.ppd"),
                         ("hpcups", "drv:///hpcups.drv/hp-laserjet_4000_series-pcl3.ppd")):
        admin("lpadmin", "-p", queue, "-E", "-v", "capture:" + cups + "/out", "-m", model)
    for queue, args in (("brlaser", ["--lpi", "200", "--dpi", "600"]),
                        ("brlaser", ["--lpi", "200", "--dpi", "1200", "--landscape"]),
                        ("hpcups", ["--lpi", "100", "--dpi", "600", "--landscape"])):
        doc = capture_document(queue, args)
        pair("`--print --copies 20`, %s %s" % (queue, " ".join(args)), cli(queue, 20, args),
             bp(queue, 20, doc, "--landscape" in args), 1.2)

    # A school's worth of queues.
    admin("bash", "-c", "for i in $(seq -w 1 %d); do lpadmin -p school-$i -E -v capture:%s/out -m raw || exit 1; done"
          % (queues_total, cups))
    lines = lambda out: out.count(b"\n") >= queues_total
    listing = Run([program, "--list-printers"], check_output=lines)
    lpstat = Run(["lpstat", "-e"], check_output=lines)
    pair("`--list-printers`, %d raw queues" % queues_total, listing, lpstat, 2.0, accepted=False, b_name="`lpstat -e`")
    hp = os.path.join(cups, "hp.ppd")
    admin("lpadmin", "-p", "hp-model", "-E", "-v", "capture:" + cups + "/out", "-m",
          "drv:///hpcups.drv/hp-laserjet_4000_series-pcl3.ppd")
    shutil.copy(os.path.join(cups, "etc", "ppd", "hp-model.ppd"), hp)
    admin("bash", "-c", "for i in $(seq -w 1 %d); do lpadmin -p school-$i -P %s || exit 1; done" % (queues_total, hp))
    pair("`--list-printers`, %d queues with an hpcups description" % queues_total, listing, lpstat, 2.0,
         accepted=False, b_name="`lpstat -e`")
    cold_listing = Run([program, "--list-printers"], check_output=lines, before=cold)
    pair("`--list-printers`, %d hpcups queues, no cache yet" % queues_total, cold_listing, lpstat, 2.0,
         accepted=False, b_name="`lpstat -e`")
    # The same with each queue's description its own (a comment line apart),
    # so that none is interpreted once for several queues.
    for i in range(1, queues_total + 1):
        with open(hp, "rb") as f, open(os.path.join(cups, "hp-%03d.ppd" % i), "wb") as own:
            own.write(f.read() + b"*% queue " + str(i).encode() + b"\n")
    admin("bash", "-c", "for i in $(seq -w 1 %d); do lpadmin -p school-$i -P %s/hp-$i.ppd || exit 1; done"
          % (queues_total, cups))
    pair("`--list-printers`, %d hpcups queues, each description its own, no cache yet" % queues_total, cold_listing,
         lpstat, 2.0, accepted=False, b_name="`lpstat -e`")
    table()


main()
