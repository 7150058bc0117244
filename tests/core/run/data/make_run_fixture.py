#!/usr/bin/env python3
"""Writes the small metric run of run_metric/: the report tables the derived curves read ("temp.out"),
and the engine's two time-series files ("temp.tsf", "rain.tsf") in their written layout.
The numbers are made up but shaped like a run: rising shares, 30 flow rates Q_i = i^2 L/s."""
import math, os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_metric")
main = ["BRX 300", "BRX 750", "BRX 1000", "BRX 1500", "BRX 2000", "BRX 3000", "BRX 4000", "BRX 5000",
        "BRX 6000", "BRX 9000", "BRX 10000", "BRX 14000"]
oil = ["QLT 300", "QLT 750", "QLT 2000", "QLT 4000", "QLT 6000", "QLT 9000", "QLT 14000"]
flows = [i * i * 0.001 for i in range(1, 31)]  # m3/s

def removal_table(prefix, names):
    out = [prefix + "Percent TSS Treated Start", "FLOW" + "".join("\t" + n.rjust(10) for n in names)]
    for i, q in enumerate(flows, 1):
        row = "%8.3f" % q
        for m in range(len(names)):
            total = 1000.0
            up_to = total * (0.4 + 0.04 * m) * (1 - math.exp(-i / 6.0))
            row += "\t%13.2f\t%13.2f\t%13.2f" % (up_to, total * 0.5 - up_to * 0.1, total)
        out.append(row)
    out.append(prefix + "Percent TSS Treated End")
    return out

lines = ["    Brennex CD Sizing Program Version 1.0", "", "    Rainfall event analysis", "",
         "    <mm        Events        %     Vol mm       %", "Rainfall Event Analysis Start"]
for k in range(34):
    lines.append("%6.2f\t%10d\t%10.1f\t%10.0f\t%10.1f" % (0.5 * (k + 1), 40 - k, 100.0 / 34, 10 * k, 100.0 / 34))
lines += ["Rainfall Event Analysis End", "", "Rainfall Runoff Analysis Start"]
for i, q in enumerate(flows, 1):
    share = 100 * (1 - math.exp(-i / 4.0))
    total = 5000.0
    lines.append("%8.3f\t%13.0f\t%13.0f\t%13.0f\t%5.1f" % (q, total * share / 100, total * (1 - share / 100), total, share))
lines += ["Rainfall Runoff Analysis End", "Flow", "", "    Annual Mass (%)", "Pollutograph Start"]
for i, q in enumerate(flows, 1):
    share = 100 * (1 - math.exp(-i / 5.0))
    total = 8000.0
    lines.append("%8.3f\t%13.0f\t%13.0f\t%13.0f\t%8.1f" % (q, total * share / 100, total * (1 - share / 100), total, share))
lines += ["Pollutograph End"] + removal_table("", main) + removal_table("QLT ", oil) + ["", "    End of Simulation"]
with open(os.path.join(here, "temp.out"), "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")

# The engine's flow block: one line per quarter hour of a day, step 300 s, L/s.
with open(os.path.join(here, "temp.tsf"), "w", newline="\r\n") as f:
    f.write("IDs:\t Inflow\nTime stamp\tFlow\nStep=300s\tL/s\n")
    for k in range(96):
        h, mnt = divmod(k * 15, 60)
        flow = max(0.0, 40 * math.sin(math.pi * (k - 30) / 30)) if 30 <= k <= 60 else 0.0
        f.write("2003/07/15 %02d:%02d\t%g\n" % (h, mnt, round(flow, 3)))
# The engine's rainfall events: start time and depth, end time and 0.
with open(os.path.join(here, "rain.tsf"), "w", newline="\r\n") as f:
    f.write("IDs:\trecord\nTime stamp\tRainfall\n\t mm/h\n")
    f.write("2003/07/15 07:30\t12.7\n2003/07/15 10:00\t0\n2003/07/15 18:00\t3.1\n2003/07/15 19:15\t0\n")
