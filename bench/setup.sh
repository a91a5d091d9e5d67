# Sourced by the benchmark scripts: installs hyperfine when it is missing (Debian package)
# and builds the tree, from the root of the repository.
if ! command -v hyperfine >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq hyperfine
fi
bash tools/build.sh >/dev/null

# program_lines DIR N: a drive folder DIR/c holding TINY.COM, DIR/lines.txt with ECHO OFF
# (so that no prompt is printed for every line) and N lines that each run it, and
# DIR/empty.txt with ECHO OFF alone, for the start-up measured beside them.
program_lines() {
  mkdir -p "$1/c"
  cp build/bench/guest/TINY.COM "$1/c/"
  { printf 'echo off\r\n'; for ((i = 0; i < $2; i++)); do printf 'tiny\r\n'; done; } >"$1/lines.txt"
  printf 'echo off\r\n' >"$1/empty.txt"
}
