"""Lighthouse's scores of the page on its desktop and mobile presets: each of
performance, accessibility, best practices and SEO, and those named by --gate
must be 100. Performance is a timing, which moves with the machine's load:
the browser tests (and CI) gate the other three and print it; a run on a
quiet machine (scripts/web-lighthouse) gates all four, with three tries."""
import argparse
import json
import os
import subprocess
import sys

CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
PRESETS = {"desktop": ["--preset=desktop"], "mobile": []}
ATTEMPTS = 3


def score(lighthouse, url, chromium, preset, report):
    flags = "--headless=new" + (" --no-sandbox" if os.geteuid() == 0 else "")
    subprocess.run([lighthouse, url, "--quiet", f"--chrome-flags={flags}",
                    f"--only-categories={','.join(CATEGORIES)}", "--output=json", f"--output-path={report}",
                    *PRESETS[preset]],
                   check=True, env={**os.environ, "CHROME_PATH": chromium})
    with open(report) as f:
        result = json.load(f)
    scores = {name: round(result["categories"][name]["score"] * 100) for name in CATEGORIES}
    # What cost points, for a score under 100.
    lost = []
    for name in CATEGORIES:
        if scores[name] < 100:
            for ref in result["categories"][name]["auditRefs"]:
                audit = result["audits"][ref["id"]]
                if ref["weight"] and audit["score"] is not None and audit["score"] < 1:
                    lost.append(f"{name}: {audit['id']} {audit.get('displayValue', '')}".rstrip())
    return scores, lost


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--lighthouse", required=True)
    parser.add_argument("--out", required=True, help="folder for the JSON reports")
    parser.add_argument("--gate", default=",".join(CATEGORIES), help="the categories that must score 100")
    args = parser.parse_args()
    gate = args.gate.split(",")
    attempts = ATTEMPTS if "performance" in gate else 1
    os.makedirs(args.out, exist_ok=True)
    failed = False
    for preset in PRESETS:
        for attempt in range(1, attempts + 1):
            scores, lost = score(args.lighthouse, args.url, args.chromium, preset,
                                 os.path.join(args.out, f"{preset}.json"))
            ok = all(scores[name] == 100 for name in gate)
            print(("ok    " if ok else "FAIL  " if attempt == attempts else "again ") + f"Lighthouse {preset}: "
                  + ", ".join(f"{name} {value}" + ("" if name in gate else " (not gated)") for name, value in scores.items()),
                  flush=True)
            for line in lost:
                print(f"      {line}")
            if ok:
                break
        failed |= not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
