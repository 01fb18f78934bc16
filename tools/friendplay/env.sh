# Settings shared by the friendplay scripts (sourced by them; override any of them in the environment).
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${FP_BUILD:-$REPO/build}
RUN=${FP_RUN:-$BUILD/friendplay}      # the two games' homes, the server's database, the logs, the pids
export DISPLAY=${FP_DISPLAY:-:97}
PORT=${FP_PORT:-19150}                # the server; the forwarder in front of game A listens on PORT + 1
SHOTS=${FP_SHOTS:-$RUN/shots}
