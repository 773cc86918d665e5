#!/usr/bin/env python3
"""Prints the one table of the benchmarks: every ratio next to its target.

    report_table.py RESULT.json...

Each file is the JSON output of one benchmark executable. With repetitions the
median is used. Benchmark names follow the pattern GROUP/CASE/ROLE; the rows
below pair each case with the reference or floor of its group.
"""
import json
import sys


def load(paths):
    times, counters = {}, {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for run in data.get("benchmarks", []):
            if run.get("error_occurred"):
                raise SystemExit(f"{run['name']}: {run.get('error_message', 'failed')}")
            name = run.get("run_name", run["name"])
            name = name.removesuffix("/manual_time")  # benchmarks that time themselves
            kind = run.get("aggregate_name")
            if kind not in (None, "median"):
                continue
            if kind is None and name in times and run.get("run_type") == "iteration":
                continue  # a later repetition; the median follows
            times[name] = run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
            counters[name] = {k: v for k, v in run.items() if isinstance(v, (int, float))}
    return times, counters


def duration(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def rows(times, counters):
    """(benchmark, time, against, ratio, target, met) per line; met is None without a target."""
    out = []

    def pair(label, plugin, other, other_label, faster, target, limit):
        if plugin not in times or other not in times:
            out.append((label, "not run", "-", "-", target, None))
            return
        a, b = times[plugin], times[other]
        ratio = b / a if faster else a / b
        ok = ratio >= limit if faster else ratio <= limit
        shown = f"{ratio:.0f}x faster" if faster else f"{ratio:.2f}x"
        out.append((label, duration(a), f"{other_label} {duration(b)}", shown, target, ok))

    pair("1 first dock (onBaseEnter)", "FirstDock/plugin", "FirstDock/reference", "reference", True,
         ">= 100x faster", 100)
    if "FirstDock/plugin with the system's random source" in times:
        out.append(("  with the system's random source",
                    duration(times["FirstDock/plugin with the system's random source"]), "-", "-", "-", None))
    pair("2 server tick (three timers)", "ServerTick/plugin", "ServerTick/floor", "floor", False, "<= 3x", 3)
    for name in sorted(n for n in times if n.startswith("ServerTick/timer ")):
        out.append(("  " + name.split("/", 1)[1], duration(times[name]), "-", "-", "-", None))
    if "ServerTick/host calls" in times:
        out.append(("  host calls a tick must make", duration(times["ServerTick/host calls"]), "-", "-", "-", None))
    pair("3 start-up (loadGameData)", "Startup/plugin", "Startup/floor", "floor", False, "<= 3x", 3)
    if "Startup/game's reader" in times:
        out.append(("  the game's INI reader alone", duration(times["Startup/game's reader"]), "-", "-", "-", None))
    if "Startup/plugin" in counters:
        c = counters["Startup/plugin"]
        peak, files, kept = c["peak_bytes"], c["file_bytes"], c["catalogue_bytes"]
        mib = lambda n: f"{n / 2**20:.1f} MiB"
        out.append(("3 start-up peak heap", mib(peak), "files " + mib(files), f"{peak / files:.2f}x", "<= 3x",
                    peak / files <= 3))
        out.append(("  catalogue kept after the load", mib(kept), "files " + mib(files), f"{kept / files:.2f}x",
                    "-", None))

    # The start-up's statements and, at +1 ms, write-behind's time against kept's.
    for mode in ("per-operation", "kept", "write-behind"):
        for latency in ("+0 ms", "+1 ms"):
            name = f"StartupDatabase/{mode}/{latency}"
            if name not in counters:
                continue
            c = counters[name]
            most = max(c["first_statements"], c["statements"])
            out.append((f"3 start-up statements, {mode} {latency}", duration(times[name]),
                        f"first start {c['first_statements']:.0f}, reload {c['statements']:.0f}",
                        f"{c['round_trips']:.0f} round trips", "<= 20 statements", most <= 20))
    kept, behind = "StartupDatabase/kept/+1 ms", "StartupDatabase/write-behind/+1 ms"
    if kept in times and behind in times:
        ratio = times[behind] / times[kept]
        out.append(("3 start-up at +1 ms, write-behind", duration(times[behind]), f"kept {duration(times[kept])}",
                    f"{ratio:.2f}x", "<= 1x", ratio <= 1))

    round_trip = times.get("Database/SELECT 1/open connection")
    if round_trip is None:
        out.append(("4 database", "not run", "-", "-", "-", None))
        return out
    out.append(("4 database: SELECT 1 round trip", duration(round_trip), "in a loop of its own", "1x", "-", None))
    write = times.get("Database/UPDATE one row/open connection")
    if write is not None:
        out.append(("  one committed row update", duration(write), "SELECT 1", f"{write / round_trip:.2f}x", "-",
                    None))
    # Each operation's ratio is measured against steady loops of round trips
    # interleaved with its own runs (the counter round_trips; their mean time
    # is shown), not against the line above.
    # In registration order: with interleaved repetitions the results come in a random one.
    for name in sorted(times, key=lambda n: counters[n].get("family_index", 0)):
        parts = name.split("/")
        if parts[0] != "Database" or len(parts) != 3 or parts[2] != "kept":
            continue
        operation = parts[1]
        kept = counters[name]
        per_op = counters.get(f"Database/{operation}/per operation")
        statements = int(kept.get("statements", 0))
        label = f"4 {operation}" + (f" ({statements} statements)" if statements > 1 else "")
        ratio = f"kept {kept['round_trips']:.2f}x"
        if per_op is not None:
            ratio += f", per operation {per_op['round_trips']:.2f}x"
        single = statements == 1
        against = f"SELECT 1 loop {duration(kept['round_trip_seconds'])}" if "round_trip_seconds" in kept else "SELECT 1"
        out.append((label, duration(times[name]), against, ratio, "<= 2x kept" if single else "-",
                    kept["round_trips"] <= 2 if single else None))
    return out


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    times, counters = load(sys.argv[1:])
    table = rows(times, counters)
    header = ("benchmark", "measured", "against", "ratio", "target", "met")
    cells = [header] + [(a, b, c, d, e, "-" if ok is None else ("yes" if ok else "NO")) for a, b, c, d, e, ok in table]
    widths = [max(len(row[i]) for row in cells) for i in range(len(header))]
    line = lambda row: "| " + " | ".join(cell.ljust(w) for cell, w in zip(row, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in cells[1:]:
        print(line(row))
    missed = [row[0] for row in table if row[5] is False]
    if missed:
        print(f"\ntargets not met: {', '.join(missed)}")


if __name__ == "__main__":
    main()
