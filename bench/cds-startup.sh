#!/bin/bash
# Start-up with class-data sharing, as the launcher would ask for it, against a
# plain start: a program that loads a few thousand classes (javac compiling one
# small file in-process, called from a jar on the class path) is run in rounds
# of three interleaved starts:
#   plain  - java -cp bench.jar BenchCompile             (no CDS option)
#   first  - the options of a start that finds no archive (it writes one at exit)
#   later  - the options of a start that finds the archive the first one wrote
# Wall time and CPU time (user+sys) of each start are taken with bash's `time`.
#
# Options per runtime generation (read from the runtime's `release` file):
#   13-18: first = -XX:ArchiveClassesAtExit=A     later = -XX:SharedArchiveFile=A
#   19+  : first = -XX:+AutoCreateSharedArchive -XX:SharedArchiveFile=A   later = -XX:SharedArchiveFile=A
#   both with -Xlog:cds*=off in front. 12 and earlier: nothing to measure.
#
# The VM options are the same on every platform; what a Windows runtime adds
# (its mapping path, the file system's and a virus scanner's cost of an 11 MB
# file) cannot be measured here.
# Usage: bench/cds-startup.sh [-n ROUNDS] [-j JAVA_HOME]   (defaults: 15, the java on PATH)
# Needs only the JDK (java, javac, jar) and bash/awk.
set -euo pipefail

rounds=15
java_home=""
while getopts "n:j:" opt; do
    case $opt in
        n) rounds=$OPTARG ;;
        j) java_home=$OPTARG ;;
        *) echo "usage: $0 [-n ROUNDS] [-j JAVA_HOME]" >&2; exit 2 ;;
    esac
done
if [ -z "$java_home" ]; then
    java_home=$(dirname "$(dirname "$(readlink -f "$(command -v java)")")")
fi
java=$java_home/bin/java
for tool in java javac jar; do
    [ -x "$java_home/bin/$tool" ] || { echo "no $tool in $java_home/bin (a JDK is needed)" >&2; exit 2; }
done
version=$(sed -n 's/^JAVA_VERSION="\(.*\)"/\1/p' "$java_home/release")
major=${version%%.*}
[ "$major" = "1" ] && major=$(echo "$version" | cut -d. -f2)
if [ -z "$major" ] || [ "$major" -lt 13 ]; then
    echo "runtime $java_home: JAVA_VERSION '$version': the launcher adds no CDS option, nothing to measure"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/cds-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir -p src classes out
cat > src/BenchCompile.java <<'EOF'
// Compiles Hello.java with javac in this VM: a few thousand classes loaded.
public class BenchCompile {
    public static void main(String[] args) {
        int rc = com.sun.tools.javac.Main.compile(new String[] {"-d", args[0], args[1]});
        if (rc != 0) System.exit(rc);
    }
}
EOF
cat > src/Hello.java <<'EOF'
import java.util.*;
import java.util.stream.*;
public class Hello {
    record Point(int x, int y) {}
    interface Shape { double area(); }
    enum Color { RED, GREEN, BLUE }
    public static void main(String[] args) {
        List<Point> ps = IntStream.range(0, 10).mapToObj(i -> new Point(i, i * i)).collect(Collectors.toList());
        Map<Color, List<Point>> m = new EnumMap<>(Color.class);
        for (Color c : Color.values()) m.put(c, ps.stream().filter(p -> p.x() % 3 == c.ordinal()).toList());
        Shape s = () -> Math.PI;
        System.out.println(m + " " + s.area() + String.format("%5.2f", 1.5));
    }
}
EOF
# Hello uses records: older runtimes compile it with --enable-preview or fail;
# fall back to a plainer source there.
if [ "$major" -lt 16 ]; then
    sed -i -e 's/record Point(int x, int y) {}/static class Point { final int x, y; Point(int x, int y) { this.x = x; this.y = y; } int x() { return x; } }/' \
           -e 's/\.toList())/.collect(Collectors.toList()))/' src/Hello.java
fi
"$java_home/bin/javac" -d classes src/BenchCompile.java
"$java_home/bin/jar" cf bench.jar -C classes .

archive=$work/app.jsa
quiet="-Xlog:cds*=off"
if [ "$major" -ge 19 ]; then
    first_opts="$quiet -XX:+AutoCreateSharedArchive -XX:SharedArchiveFile=$archive"
    later_opts="$quiet -XX:SharedArchiveFile=$archive"
else
    first_opts="$quiet -XX:ArchiveClassesAtExit=$archive"
    later_opts="$quiet -XX:SharedArchiveFile=$archive"
fi
app=(-cp "$work/bench.jar" BenchCompile "$work/out" "$work/src/Hello.java")

TIMEFORMAT='%3R %3U %3S'
# run KIND OPTIONS...: one timed start, its times appended to KIND.times; any
# output of the start (there should be none) kept in KIND.output.
run() {
    local kind=$1; shift
    { time "$java" "$@" "${app[@]}" >>"$kind.output" 2>&1 ; } 2>>"$kind.times"
}

# Two untimed starts bring the runtime's files into the cache.
"$java" "${app[@]}" >/dev/null 2>&1
"$java" "${app[@]}" >/dev/null 2>&1

for ((i = 1; i <= rounds; i++)); do
    run plain
    rm -f "$archive"
    # shellcheck disable=SC2086 # the option lists are meant to split
    run first $first_opts
    [ -s "$archive" ] || { echo "round $i: the first start wrote no archive" >&2; exit 1; }
    # shellcheck disable=SC2086
    run later $later_opts
done

# One untimed start with class loading logged: how many classes the archive served.
# shellcheck disable=SC2086
"$java" $later_opts -Xlog:class+load=info:file="$work/classes.log" "${app[@]}" >/dev/null 2>&1
loaded=$(grep -c 'source:' "$work/classes.log" || true)
from_top=$(grep -c 'shared objects file (top)' "$work/classes.log" || true)
from_base=$(grep 'shared objects file' "$work/classes.log" | grep -vc '(top)' || true)

stats() {  # stats FILE: "median_wall mean_wall min_wall median_cpu mean_cpu min_cpu"
    summary() {  # one number a line in, "median mean min" out
        sort -n | awk '{ v[NR] = $1; s += $1 }
            END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                  printf "%.3f %.3f %.3f", m, s / NR, v[1] }'
    }
    echo "$(awk '{ print $1 }' "$1" | summary) $(awk '{ print $2 + $3 }' "$1" | summary)"
}
read -r p_mw p_aw p_nw p_mc p_ac p_nc < <(stats plain.times)
read -r f_mw f_aw f_nw f_mc f_ac f_nc < <(stats first.times)
read -r l_mw l_aw l_nw l_mc l_ac l_nc < <(stats later.times)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "runtime:   $java_home (JAVA_VERSION $version)"
echo "program:   javac compiling one file in-process; $loaded classes loaded,"
echo "           $from_base from the runtime's own archive, $from_top from the application archive"
echo "archive:   $(stat -c %s "$archive") bytes"
echo "first:     $first_opts"
echo "later:     $later_opts"
echo "rounds:    $rounds, each plain, first, later in turn"
echo
printf "%-7s %12s %12s %12s   %12s %12s %12s\n" "" "wall median" "wall mean" "wall min" "cpu median" "cpu mean" "cpu min"
printf "%-7s %12s %12s %12s   %12s %12s %12s\n" plain "$p_mw" "$p_aw" "$p_nw" "$p_mc" "$p_ac" "$p_nc"
printf "%-7s %12s %12s %12s   %12s %12s %12s\n" first "$f_mw" "$f_aw" "$f_nw" "$f_mc" "$f_ac" "$f_nc"
printf "%-7s %12s %12s %12s   %12s %12s %12s\n" later "$l_mw" "$l_aw" "$l_nw" "$l_mc" "$l_ac" "$l_nc"
echo
echo "ratios to plain (medians): first wall $(ratio "$f_mw" "$p_mw"), cpu $(ratio "$f_mc" "$p_mc");" \
     "later wall $(ratio "$l_mw" "$p_mw"), cpu $(ratio "$l_mc" "$p_mc")"
echo "ratios to plain (means):   first wall $(ratio "$f_aw" "$p_aw"), cpu $(ratio "$f_ac" "$p_ac");" \
     "later wall $(ratio "$l_aw" "$p_aw"), cpu $(ratio "$l_ac" "$p_ac")"
for kind in first later; do
    if [ -s "$kind.output" ]; then
        echo "WARNING: the $kind starts printed something (the options should keep them silent):"
        sort -u "$kind.output" | head -5
    fi
done
echo "A Windows runtime takes the same options; what mapping costs there cannot be measured here."
