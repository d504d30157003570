#!/usr/bin/env bash
# Serves the built site (scripts/build-web-site.sh) on this machine:
#   scripts/serve-web.sh            http://localhost:8080/ for a browser here
#   scripts/serve-web.sh --https    HTTPS with a locally made certificate, for a
#                                   phone on the same network (its browser
#                                   allows the camera only over HTTPS)
# Other options: --port N, --host ADDRESS, --dir FOLDER (see web/serve.py).
exec python3 "$(dirname "$0")/../web/serve.py" "$@"
