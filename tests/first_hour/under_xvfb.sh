#!/usr/bin/env bash
# Runs the first-hour program on a real X server (Xvfb, the xcb platform): real window-system
# key, focus and resize events instead of the offscreen platform's. Without xvfb-run the run is
# skipped (exit 77, which CTest reports as skipped).
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: the run under X is skipped" >&2
    exit 77
fi
unset QT_QPA_PLATFORM
exec xvfb-run --auto-servernum --server-args="-screen 0 3840x2160x24" env QT_QPA_PLATFORM=xcb "$@"
