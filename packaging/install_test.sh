#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a new user would: no --home, a
# fresh HOME. Checks the desktop entry, the metainfo and the manual pages, then builds the
# Debian package, shows its computed dependencies and checks it with lintian.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

export HOME=$work/home XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cd "$work"
"$prefix/bin/flowmon" --lang en --simulate ping
"$prefix/bin/flowmon" --lang en --simulate measure --count 3 >"$work/measure.txt"
[ "$(grep -c . "$work/measure.txt")" -ge 3 ] || { echo "measure printed too little" >&2; exit 1; }
cmp "$HOME/.config/flowmonitor/MONITOR.INI" "$prefix/share/flowmonitor/MONITOR.INI"

desktop-file-validate "$prefix/share/applications/org.flowmonitor.FlowMonitor.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.flowmonitor.FlowMonitor.metainfo.xml"
for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
for f in bin/flowmonitor bin/flowsensor-sim lib/udev/rules.d/99-flowmonitor-ftdi.rules \
    share/flowmonitor/TYPE.INI share/flowmonitor/HWIDENT.INI share/flowmonitor/PARDEF \
    share/flowmonitor/IMG share/flowmonitor/Doc share/icons/hicolor/scalable/apps/flowmonitor.svg \
    share/icons/hicolor/48x48/apps/flowmonitor.png share/bash-completion/completions/flowmon; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -I "$deb" | tee "$work/info.txt"
for lib in libqt6widgets6 libqt6serialport6 libqt6svg6 libftdi1 libjpeg62-turbo libxlsxwriter libzip libfreexl; do
    grep -q "Depends:.*$lib" "$work/info.txt" || { echo "no dependency on $lib" >&2; exit 1; }
done
grep -q "Recommends:.*bash-completion" "$work/info.txt" || { echo "bash-completion not recommended" >&2; exit 1; }
# The whole listing goes to a file first: grep -q would stop reading early and break dpkg-deb's pipe.
dpkg-deb -c "$deb" >"$work/contents.txt"
grep -q 'lib/udev/rules.d/99-flowmonitor-ftdi.rules' "$work/contents.txt"
# Debian's own checks: no error (warnings are shown, not fatal).
lintian --fail-on error --tag-display-limit 0 "$deb"
