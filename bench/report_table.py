#!/usr/bin/env python3
"""Prints the one table of the benchmarks: every ratio and every goal next to its target.

    report_table.py RESULT.json... [CALLBACKS.tsv]

Each .json file is the JSON output of one benchmark executable. With
repetitions the median is used. Benchmark names follow the pattern
GROUP/CASE/ROLE; the rows below pair each case with the reference or floor of
its group. The .tsv file is the output of vexa-callback-bench: the rows of the
goals it measures (the worker's writes per second, character selection behind
a queue, the callbacks' p99) come from it.
"""
import json
import statistics
import sys


def load_callbacks(path):
    """The callback benchmark's lines: cells by (callback, mode, latency), and worker lines."""
    cells, workers = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            if cols[0] == "worker" and len(cols) >= 4:
                workers.setdefault((cols[1], int(cols[2])), []).append(float(cols[3].split()[0]))
            elif len(cols) >= 9 and cols[2].isdigit():
                number = lambda text: None if text == "-" else float(text)
                cells[(cols[0], cols[1], int(cols[2]))] = {
                    "p50": number(cols[3]), "p99": number(cols[4]), "highest": number(cols[5]),
                    "samples": int(cols[6]), "queue": int(cols[7]), "exempt": cols[8] == "exempt",
                    "errors": len(cols) > 9}
    return cells, workers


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


def mib(n):
    return f"{n / 2**20:.1f} MiB"


def rows(times, counters):
    """(benchmark, time, against, ratio, target, met) per line; met is None without a target."""
    out = []

    def info(label, measured, against="-", ratio="-"):
        out.append((label, measured, against, ratio, "-", None))

    def pair(label, plugin, other, other_label, faster, target, limit):
        if plugin not in times or other not in times:
            out.append((label, "not run", "-", "-", target, None))
            return
        a, b = times[plugin], times[other]
        ratio = b / a if faster else a / b
        shown = f"{ratio:.0f}x faster" if faster else f"{ratio:.2f}x"
        ok = None if limit is None else (ratio >= limit if faster else ratio <= limit)
        out.append((label, duration(a), f"{other_label} {duration(b)}", shown, target, ok))

    pair("1 first dock (onBaseEnter)", "FirstDock/plugin", "FirstDock/reference", "strawman reference", True,
         ">= 100x faster", 100)
    pair("  against the sensible reference", "FirstDock/plugin", "FirstDock/sensible reference",
         "adjacency built once", True, "-", None)
    if "FirstDock/plugin with the system's random source" in times:
        info("  with the system's random source", duration(times["FirstDock/plugin with the system's random source"]))
    pair("2 server tick (three timers)", "ServerTick/plugin", "ServerTick/floor", "floor", False, "<= 3x", 3)
    for name in sorted(n for n in times if n.startswith("ServerTick/timer ")):
        info("  " + name.split("/", 1)[1], duration(times[name]))
    if "ServerTick/host calls" in times:
        info("  host calls a tick must make", duration(times["ServerTick/host calls"]))

    pair("3 start-up (loadGameData)", "Startup/plugin", "Startup/tokenizer floor", "tokenizer floor", False,
         "<= 3x", 3)
    tokenizer = times.get("Startup/tokenizer floor")
    reader = times.get("Startup/game's reader")
    plugin = times.get("Startup/plugin")
    if reader is not None and tokenizer is not None:
        info("  the host's INI reader alone", duration(reader), f"tokenizer floor {duration(tokenizer)}",
             f"{reader / tokenizer:.2f}x")
        if plugin is not None:
            own = plugin - reader
            info("  the plugin's own work (the load less the reader)", duration(own),
                 f"tokenizer floor {duration(tokenizer)}", f"{own / tokenizer:.2f}x")
    if plugin is not None and "Startup/floor" in times:
        line_floor = times["Startup/floor"]
        info("  the files read and cut into lines (memchr)", duration(line_floor), "-",
             f"load {plugin / line_floor:.2f}x")
    if "Startup/plugin" in counters:
        c = counters["Startup/plugin"]
        peak, files, kept = c["peak_bytes"], c["file_bytes"], c["catalogue_bytes"]
        out.append(("3 start-up peak heap", mib(peak), "files " + mib(files), f"{peak / files:.2f}x", "<= 3x",
                    peak / files <= 3))
        info("  catalogue kept after the load", mib(kept), "files " + mib(files), f"{kept / files:.2f}x")
    wide = "Startup/plugin at 990 systems"
    if wide in times:
        c = counters[wide]
        out.append(("3 loadGameData at 990 systems", duration(times[wide]), "-", "-", "<= 100 ms",
                    times[wide] <= 0.100))
        out.append(("3 catalogue at 990 systems", mib(c["catalogue_bytes"]), f"{int(c['links']):,} links kept",
                    "-", "<= 40 MiB", c["catalogue_bytes"] <= 40 * 2**20))
        info("  route index at 990 systems", mib(c["route_index_bytes"]))
    else:
        out.append(("3 loadGameData at 990 systems", "not run", "-", "-", "<= 100 ms", None))
        out.append(("3 catalogue at 990 systems", "not run", "-", "-", "<= 40 MiB", None))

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
        info("4 database", "not run")
        return out
    info("4 database: SELECT 1 round trip", duration(round_trip), "in a loop of its own", "1x")
    write = times.get("Database/UPDATE one row/open connection")
    if write is not None:
        info("  one committed row update", duration(write), "SELECT 1", f"{write / round_trip:.2f}x")
    # Each operation's ratio is measured against steady loops of its floor
    # (SELECT 1 for a read, a committed row update for a write) interleaved
    # with its own runs (the counter floor_ratio; their mean time is shown),
    # not against the lines above.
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
        ratio = f"kept {kept['floor_ratio']:.2f}x"
        if per_op is not None:
            ratio += f", per operation {per_op['floor_ratio']:.2f}x"
        single = statements == 1
        floor = "row update" if kept.get("write") else "SELECT 1"
        against = f"{floor} loop {duration(kept['floor_seconds'])}"
        out.append((label, duration(times[name]), against, ratio, "<= 2x kept" if single else "-",
                    kept["floor_ratio"] <= 2 if single else None))
    return out


def callback_rows(cells, workers):
    """The goals the callback benchmark measures, as rows of the same table."""
    out = []
    us = lambda v: duration(v * 1e-6)

    # The worker: writes per second, the plugin's worker with its journal as
    # write-behind runs it by default; the median of the rounds.
    for latency, label, limit in ((1, "at +1 ms", 2000), (0, "on loopback", 20000)):
        how = "batched, with the journal" if ("batched, with the journal", latency) in workers else "batched"
        figures = workers.get((how, latency))
        if not figures:
            out.append((f"5 worker writes per second {label}", "not run", "-", "-", f">= {limit:,}", None))
            continue
        rate = statistics.median(figures)
        out.append((f"5 worker writes per second {label}", f"{rate:,.0f}/s", how, "-", f">= {limit:,}",
                    rate >= limit))
        for other in sorted({h for h, l in workers if l == latency and h != how}):
            out.append((f"  {other}", f"{statistics.median(workers[(other, latency)]):,.0f}/s", "-", "-", "-",
                        None))

    def p99_row(label, cell, limit_us, target):
        if cell is None:
            out.append((label, "not run", "-", "-", target, None))
            return
        against = f"p50 {us(cell['p50'])}" if cell["p50"] is not None else "-"
        samples = f"{cell['samples']} samples" + (", errors" if cell["errors"] else "")
        if cell["p99"] is not None:
            out.append((label, f"p99 {us(cell['p99'])}", against, samples, target,
                        cell["p99"] <= limit_us and not cell["errors"]))
        else:
            # Too few samples for a p99; it is at least the median.
            certain = cell["p50"] is not None and cell["p50"] > limit_us
            highest = f"highest {us(cell['highest'])}" if cell["highest"] is not None else "no samples"
            out.append((label, f"p99 - ({highest})", against, samples + ", too few for p99", target,
                        False if certain or cell["errors"] else None))

    name = next((c for c, m, l in cells if c.startswith("character selection behind")), None)
    p99_row("5 " + (name or "character selection behind 1000 queued writes") + ", +1 ms",
            cells.get((name, "write-behind", 1)), 10000, "p99 <= 10 ms")
    # The statements of a start-up and its time at +1 ms are the rows of
    # vexa-startup-database-bench (section 3), which counts them at the wire.
    for callback in ("once-a-second timers", "trade sale completing a mission"):
        for latency in (0, 1):
            p99_row(f"5 {callback}, write-behind, {'+1 ms' if latency else 'loopback'}",
                    cells.get((callback, "write-behind", latency)), 100, "p99 <= 100 µs")
    budget = [(k, c) for k, c in cells.items() if k[1] == "write-behind" and not c["exempt"]]
    if budget:
        over = {}
        for (callback, _, latency), c in budget:
            if c["errors"] or (c["p99"] is not None and c["p99"] > 100) or (c["p50"] or 0) > 100:
                over.setdefault(callback, []).append("+1 ms" if latency else "0 ms")
        unknown = sum(1 for _, c in budget if c["p99"] is None)
        within = sum(1 for _, c in budget if c["p99"] is not None and c["p99"] <= 100 and not c["errors"])
        shown = "; ".join(f"{name} ({', '.join(sorted(at))})" for name, at in sorted(over.items()))
        notes = ([f"over: {shown}"] if over else []) + ([f"{unknown} rows too few samples for p99"] if unknown else [])
        note = "; ".join(notes) or "-"
        out.append(("5 callbacks in write-behind within budget", f"{within} of {len(budget)} rows", "-", note,
                    "p99 <= 100 µs", False if over else (None if unknown else True)))
    return out


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    paths = sys.argv[1:]
    times, counters = load([p for p in paths if not p.endswith(".tsv")])
    table = rows(times, counters)
    for path in (p for p in paths if p.endswith(".tsv")):
        table += callback_rows(*load_callbacks(path))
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
    unknown = [row[0] for row in table if row[5] is None and row[4] != "-"]
    if unknown:
        print(f"targets not measured in this run: {', '.join(unknown)}")


if __name__ == "__main__":
    main()
