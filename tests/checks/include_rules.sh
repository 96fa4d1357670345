#!/usr/bin/env bash
# The folders of src/ keep to the order of the run: no product file (unit tests aside) reaches,
# by its #include lines or those of the headers it includes, a folder that stands above it.
#   - gerber/, drill/ and the passes (film/, panel_drill/, passes/) nothing of job/ or run/;
#   - drill/ nothing of gerber/;
#   - the logger (base/log.*) nothing of paths/ nor the worker pipeline (base/ordered_work.h);
#   - the job files' reader and writer (job/) nothing of the command hooks (cli/).
#   include_rules.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
repo=$(realpath "$2")
exec python3 - "$repo/src" <<'EOF'
import os, re, sys

src = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

def direct(path):
    with open(os.path.join(src, path), encoding="utf-8") as f:
        return [name for name in include.findall(f.read())
                if os.path.isfile(os.path.join(src, name))]

reach_cache = {}
def reach(path):
    """Every header of src/ that `path` includes, directly or through another, with the chain."""
    if path in reach_cache:
        return reach_cache[path]
    found = {}
    todo = [(name, [path, name]) for name in direct(path)]
    while todo:
        name, chain = todo.pop()
        if name in found:
            continue
        found[name] = chain
        todo.extend((n, chain + [n]) for n in direct(name) if n not in found)
    reach_cache[path] = found
    return found

# (files, forbidden headers, why): a file of src/ is named by its path below src/.
rules = [
    (lambda f: f.split("/")[0] in ("gerber", "drill", "film", "panel_drill", "passes"),
     lambda h: h.split("/")[0] in ("job", "run"),
     "a film or drill pass reaches the job or the run"),
    (lambda f: f.startswith("drill/"),
     lambda h: h.startswith("gerber/"),
     "the drill reading reaches the film reading"),
    (lambda f: f in ("base/log.h", "base/log.cpp"),
     lambda h: h.startswith("paths/") or h == "base/ordered_work.h",
     "the logger reaches the output files or the worker pipeline"),
    (lambda f: f.startswith("job/"),
     lambda h: h.startswith("cli/"),
     "the job files' reader or writer reaches the command hooks"),
]

files = sorted(os.path.join(d, n) for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))
               for n in os.listdir(os.path.join(src, d))
               if n.endswith((".h", ".cpp")) and not n.endswith("_test.cpp"))
checked = {i: 0 for i in range(len(rules))}
fail = 0
for f in files:
    for i, (applies, forbidden, why) in enumerate(rules):
        if not applies(f):
            continue
        checked[i] += 1
        for header, chain in sorted(reach(f).items()):
            if forbidden(header):
                print(f"{why}: {' -> '.join(chain)}")
                fail = 1
# A rule that matches no file checks nothing: the folders were renamed under it.
for i, n in checked.items():
    if n == 0:
        print(f"no file of src/ falls under the rule: {rules[i][2]}")
        fail = 1
sys.exit(fail)
EOF
