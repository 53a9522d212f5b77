export PATH="${LIBDIR:-"/opt/my lib"}/x:$PATH"
export U=${NOPE:-"a b"}/u
export T="${HOME#'/'}${HOME%"h"}:${NOPE:-"${X:-"q r"}"}"
export S="${NOPE:-'a b'}" # kept
export C="$(echo "c d") e"
export AFTER=kept
