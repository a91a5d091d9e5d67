# Sourced by the benchmark scripts: installs hyperfine when it is missing (Debian package)
# and builds the tree, from the root of the repository.
if ! command -v hyperfine >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq hyperfine
fi
bash tools/build.sh >/dev/null
