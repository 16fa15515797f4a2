#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop client need.
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev
  libx11-dev libxrandr-dev libxi-dev
  libsqlite3-dev nlohmann-json3-dev
  xvfb xauth
  emscripten nodejs npm chromium
  clang libclang-rt-14-dev
)

# --reference also installs the reference engine that bench/reference_ratio.sh compares with.
if [ "${1:-}" = "--reference" ]; then
  packages+=(godot3-server)
fi

missing=()
for p in "${packages[@]}"; do
  # A node installed from elsewhere brings its own npm, which Debian's npm would conflict with.
  if { [ "$p" = nodejs ] && command -v node >/dev/null; } || { [ "$p" = npm ] && command -v npm >/dev/null; }; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser tests' driver, from the npm registry at the locked version. It never
# downloads a browser: the tests use the system's Chromium.
cd "$(dirname "$0")/../tests/web"
if [ ! -f node_modules/playwright-core/package.json ] ||
  ! grep -q "\"version\": \"$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' package.json)\"" \
    node_modules/playwright-core/package.json; then
  echo "setup: installing playwright-core for the browser tests"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
fi
