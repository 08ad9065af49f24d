#!/usr/bin/env bash
# The OpenGL probe against the real driver: karvexinfo under Wine must report
# what glxinfo reports on the same display for Mesa's compatibility profile.
#   opengl_glxinfo_test.sh MODE KARVEXINFO_EXE [WGLMINIMAL_EXE]
# MODE: compare   strings, extension lists, limits and flags against glxinfo;
#                 the context paths for 2.0, 4.1 and 4.1 on a 3.3-only driver
#       gl15      the driver overridden to OpenGL 1.5 (legacy extension string)
#       no-glx    an X server without GLX: initialize fails cleanly
# The Wine session is named by ORVANTA_WINE_SESSION (see scripts/wine-session.sh).
set -uo pipefail

mode=${1:?mode}
exe=${2:?karvexinfo.exe}
minimal=${3:-}
session=${ORVANTA_WINE_SESSION:?ORVANTA_WINE_SESSION names the session directory}
# shellcheck disable=SC1091
source "$session/env"

work=$(mktemp -d)
xvfb_pids=()
cleanup() {
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_eq() {  # what, actual, expected
  if [[ "$2" == "$3" ]]; then echo "ok: $1 = $2"; else fail "$1: got '$2', expected '$3'"; fi
}

# Runs karvexinfo: probe OUT [VAR=value ...] -- [options]; sets probe_rc.
probe() {
  local out=$1
  shift
  local envs=()
  while [[ $# -gt 0 && $1 != -- ]]; do envs+=("$1"); shift; done
  [[ ${1:-} == -- ]] && shift
  timeout 120 env "${envs[@]}" "$ORVANTA_WINE" "$exe" --no-cpu-clock "$@" 2>"$out.err" |
    tr -d '\r' >"$out"
  probe_rc=${PIPESTATUS[0]}
}

# The value of a "label: value" line.
value() { awk -v l="$2: " 'index($0, l) == 1 { print substr($0, length(l) + 1); exit }' "$1"; }

# The probe's GL or WGL extension names, one a line, in list order.
probe_names() {  # file gl|wgl
  local file=$1 kind=$2 glCount
  glCount=$(value "$file" gl.gl_extension_count)
  awk -v n="$glCount" -v kind="$kind" '
    /^gl\.extension\.[0-9]+: / {
      split($0, p, ": "); i = substr(p[1], 14) + 0
      if ((kind == "gl" && i < n) || (kind == "wgl" && i >= n)) print p[2]
    }' "$file"
}

# glxinfo's compatibility-profile part (glxinfo -l: strings, extensions, limits).
glx_compat() {  # out [VAR=value ...]
  local out=$1
  shift
  env "$@" glxinfo -l 2>"$out.err" |
    awk '/^OpenGL version string:/ { f = 1 } /^OpenGL ES profile version string:/ { f = 0 } f' >"$out"
}
glx_string() { value "$1" "$2"; }
glx_extensions() {
  awk '/^OpenGL extensions:/ { f = 1; next } f && /^[^ ]/ { f = 0 } f && NF' "$1" |
    tr ',' '\n' | tr -d ' ' | grep -v '^$'
}
glx_limit() {  # first value of "    NAME = v[, v]"
  awk -v k="$2" '$1 == k && $2 == "=" { v = $3; sub(/,$/, "", v); print v; exit }' "$1"
}

# Every name listed once; the GL names equal glxinfo's. Wine's opengl32 adds
# WGL_EXT_extensions_string and WGL_EXT_swap_control to the legacy
# GL_EXTENSIONS string (as Windows drivers do), so the GL part may hold WGL
# names too; they then are not listed again among the WGL names.
compare_gl_extensions() {  # probe-file glx-file
  probe_names "$1" gl | sort >"$work/probe-glpart"
  grep '^GL_' "$work/probe-glpart" >"$work/probe-gl"
  grep -v '^GL_' "$work/probe-glpart" >"$work/probe-gl-wgl"
  probe_names "$1" wgl | sort >"$work/probe-wgl"
  glx_extensions "$2" | sort >"$work/glx-gl"
  local dups
  dups=$(cat "$work/probe-glpart" "$work/probe-wgl" | sort | uniq -d)
  [[ -z $dups ]] && echo "ok: no name listed twice" || fail "listed twice: $dups"
  local extra missing
  extra=$(comm -23 "$work/probe-gl" "$work/glx-gl")
  missing=$(comm -13 "$work/probe-gl" "$work/glx-gl")
  [[ -z $extra ]] && echo "ok: every GL extension of the probe is one glxinfo lists" ||
    fail "GL extensions glxinfo does not list: $extra"
  [[ -z $missing ]] && echo "ok: no GL extension of glxinfo is missing" ||
    fail "GL extensions missing from the probe: $missing"
  if grep -qv '^WGL_' "$work/probe-gl-wgl"; then
    fail "GL string names that are neither GL_ nor WGL_: $(grep -v '^WGL_' "$work/probe-gl-wgl")"
  fi
  [[ -s $work/probe-gl-wgl ]] && echo "info: WGL names in the GL string: $(tr '\n' ' ' <"$work/probe-gl-wgl")"
  expect_eq "GL extension count" "$(value "$1" gl.gl_extension_count)" \
    "$(($(wc -l <"$work/glx-gl") + $(wc -l <"$work/probe-gl-wgl")))"
  expect_eq "WGL extension count" "$(value "$1" gl.wgl_extension_count)" "$(wc -l <"$work/probe-wgl")"
  if grep -qv '^WGL_' "$work/probe-wgl"; then fail "a WGL name without WGL_: $(grep -v '^WGL_' "$work/probe-wgl")"; fi
  expect_eq "extension count" "$(value "$1" gl.extension_count)" \
    "$(($(value "$1" gl.gl_extension_count) + $(value "$1" gl.wgl_extension_count)))"
}

# Starts an Xvfb of its own (detached; stopped on exit): start_xvfb NAME [args]; sets display.
start_xvfb() {
  local name=$1
  shift
  exec 3>"$work/$name.displayfd"
  setsid Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp "$@" </dev/null \
    >"$work/$name.log" 2>&1 &
  xvfb_pids+=($!)
  exec 3>&-
  local i
  for i in $(seq 1 100); do
    [[ -s $work/$name.displayfd ]] && break
    sleep 0.1
  done
  display=:$(tr -d '\n' <"$work/$name.displayfd")
  if [[ $display == : ]]; then
    echo "FAIL: Xvfb $* did not start"
    exit 1
  fi
}

flag() { value "$1" "gl.flag.$2"; }
expect_flags() {  # file yes|no flag...
  local file=$1 want=$2
  shift 2
  local f
  for f in "$@"; do expect_eq "flag $f" "$(flag "$file" "$f")" "$want"; done
}

case "$mode" in
  compare)
    glx_compat "$work/glx"
    [[ -s $work/glx ]] || { echo "FAIL: glxinfo gave no compatibility profile"; exit 1; }
    probe "$work/p20" --
    expect_eq "exit code" "$probe_rc" 0
    expect_eq "initialize" "$(value "$work/p20" karvex.initialize)" ok
    expect_eq "vendor" "$(value "$work/p20" gl.vendor)" "$(glxinfo -B | sed -n 's/^OpenGL vendor string: //p')"
    expect_eq "renderer" "$(value "$work/p20" gl.renderer)" \
      "$(glxinfo -B | sed -n 's/^OpenGL renderer string: //p')"
    version=$(glx_string "$work/glx" "OpenGL version string")
    expect_eq "version" "$(value "$work/p20" gl.version)" "$version"
    expect_eq "major.minor" "$(value "$work/p20" gl.major).$(value "$work/p20" gl.minor)" "${version%% *}"
    expect_eq "GLSL" "$(value "$work/p20" gl.glsl_version)" \
      "$(glx_string "$work/glx" "OpenGL shading language version string")"
    compare_gl_extensions "$work/p20" "$work/glx"

    # Limits, against glxinfo -l of the same profile.
    while read -r label name; do
      got=$(value "$work/p20" "$label")
      want=$(glx_limit "$work/glx" "$name")
      [[ -n $want ]] || { fail "glxinfo shows no $name"; continue; }
      expect_eq "$label ($name)" "${got%.00}" "$want"
    done <<'LIMITS'
gl.max_texture_units GL_MAX_TEXTURE_UNITS_ARB
gl.max_texture_size GL_MAX_TEXTURE_SIZE
gl.max_vertex_texture_units GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS
gl.max_pixel_texture_units GL_MAX_TEXTURE_IMAGE_UNITS
gl.max_anisotropy GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
gl.max_draw_buffers GL_MAX_DRAW_BUFFERS
gl.max_vertex_uniform_components GL_MAX_VERTEX_UNIFORM_COMPONENTS
gl.max_fragment_uniform_components GL_MAX_FRAGMENT_UNIFORM_COMPONENTS
gl.max_geometry_uniform_components GL_MAX_GEOMETRY_UNIFORM_COMPONENTS
gl.max_varying_floats GL_MAX_VARYING_FLOATS
gl.max_vertex_attribs GL_MAX_VERTEX_ATTRIBS
gl.max_lights GL_MAX_LIGHTS
gl.max_viewport_width GL_MAX_VIEWPORT_DIMS
gl.max_array_texture_layers GL_MAX_ARRAY_TEXTURE_LAYERS
gl.max_texture_buffer_size GL_MAX_TEXTURE_BUFFER_SIZE
gl.max_tess_control_texture_units GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS
gl.max_tess_evaluation_texture_units GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS
gl.max_tess_gen_level GL_MAX_TESS_GEN_LEVEL
gl.max_tess_control_uniform_components GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS
gl.max_tess_evaluation_uniform_components GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS
LIMITS
    # The point size range the probe reads is the smooth point range's top.
    smooth=$(awk '$1 == "GL_SMOOTH_POINT_SIZE_RANGE" { print $4; exit }' "$work/glx")
    expect_eq "gl.max_point_size" "$(value "$work/p20" gl.max_point_size)" "$smooth.00"

    # Flags: those read from the library's own list follow the list, the
    # version flags follow the version, the unused ones are never set.
    listed() { grep -qx "$1" "$work/probe-gl" && echo yes || echo no; }
    expect_eq "flag 41" "$(flag "$work/p20" 41)" "$(listed GL_ARB_tessellation_shader)"
    expect_eq "flag 37" "$(flag "$work/p20" 37)" "$(listed GL_ARB_gpu_shader5)"
    expect_eq "flag 39" "$(flag "$work/p20" 39)" "$(listed GL_ATI_texture_compression_3dc)"
    expect_flags "$work/p20" yes 2 5 6 13 17 19 20 23 25 42 46
    expect_flags "$work/p20" no 0 1 4 12 16 34 35 40
    # Mesa has no GL_EXT_geometry_shader4 or GL_EXT_bindable_uniform: their flags and limits stay off.
    expect_eq "flag 32" "$(flag "$work/p20" 32)" "$(listed GL_EXT_geometry_shader4)"
    expect_eq "flag 33" "$(flag "$work/p20" 33)" "$(listed GL_EXT_bindable_uniform)"

    # MSAA: the modes grow strictly and the maximum is the last one.
    modes=$(awk -F': ' '/^gl\.msaa_mode\.[0-9]+: / { print $2 }' "$work/p20")
    sorted=$(sort -n -u <<<"$modes")
    expect_eq "MSAA modes strictly increasing" "$(tr '\n' ' ' <<<"$modes")" "$(tr '\n' ' ' <<<"$sorted")"
    expect_eq "maximum MSAA samples" "$(value "$work/p20" gl.max_msaa_samples)" "$(tail -n 1 <<<"$modes")"

    # Request 2.0: no attribute path.
    expect_eq "2.0 attribute path" "$(value "$work/p20" gl.attribute_path)" no
    expect_eq "2.0 attempts" "$(value "$work/p20" gl.context_attempts)" 0

    # Request 4.1: the first attempt of the full list succeeds.
    probe "$work/p41" -- --gl=4.1
    expect_eq "4.1 exit code" "$probe_rc" 0
    expect_eq "4.1 attribute path" "$(value "$work/p41" gl.attribute_path)" yes
    expect_eq "4.1 attempt" "$(value "$work/p41" gl.context_attempt)" "full 4.1"
    expect_eq "4.1 version" "$(value "$work/p41" gl.version)" "$version"

    # Request 4.1 from a driver that only makes 3.3: 4.1 and 4.0 fail, the full list gives 3.3.
    probe "$work/p33" MESA_GL_VERSION_OVERRIDE=3.3 -- --gl=4.1
    expect_eq "3.3 driver exit code" "$probe_rc" 0
    expect_eq "3.3 driver attribute path" "$(value "$work/p33" gl.attribute_path)" yes
    expect_eq "3.3 driver attempts" "$(value "$work/p33" gl.context_attempts)" 3
    expect_eq "3.3 driver attempt" "$(value "$work/p33" gl.context_attempt)" "full 3.3"
    expect_eq "3.3 driver version" "$(value "$work/p33" gl.major).$(value "$work/p33" gl.minor)" 3.3
    expect_flags "$work/p33" yes 42 43 44 45
    expect_flags "$work/p33" no 46 47
    ;;

  gl15)
    # The driver overridden to 1.5 has no glGetStringi: the probe splits the
    # legacy extension string, and the list must still equal glxinfo's.
    glx_compat "$work/glx" MESA_GL_VERSION_OVERRIDE=1.5
    probe "$work/p15" MESA_GL_VERSION_OVERRIDE=1.5 --
    expect_eq "exit code" "$probe_rc" 0
    expect_eq "version" "$(value "$work/p15" gl.version)" "$(glx_string "$work/glx" "OpenGL version string")"
    expect_eq "major.minor" "$(value "$work/p15" gl.major).$(value "$work/p15" gl.minor)" 1.5
    expect_flags "$work/p15" no 23 25 42 43 44 45 46 47
    expect_flags "$work/p15" yes 6 13
    # Without OpenGL 2.0 the uniform and varying limits are not read.
    expect_eq "uniform limit" "$(value "$work/p15" gl.max_vertex_uniform_components)" 0
    compare_gl_extensions "$work/p15" "$work/glx"
    # Wine's legacy string ends without a space after its last name; that
    # name must be counted like every other (wglminimal counts the names of
    # the same string on its own).
    if [[ -n $minimal ]]; then
      MESA_GL_VERSION_OVERRIDE=1.5 timeout 120 "$ORVANTA_WINE" "$minimal" | tr -d '\r' >"$work/m15"
      expect_eq "legacy string ends with a space" \
        "$(value "$work/m15" minimal.legacy_string_trailing_space)" no
      expect_eq "GL names of the legacy string" "$(value "$work/p15" gl.gl_extension_count)" \
        "$(value "$work/m15" minimal.gl_extension_count)"
    fi
    ;;

  no-glx)
    # An X server without GLX: every context creation fails. A second X
    # server with GLX, used the same way, shows that the failure comes from
    # the missing GLX and not from running on another display of the session.
    start_xvfb nog -extension GLX
    nog=$display
    start_xvfb glx
    glx=$display
    if DISPLAY=$nog xdpyinfo -queryExtensions | grep -q GLX; then fail "$nog still offers GLX"; fi
    probe "$work/nog" DISPLAY="$nog" --
    expect_eq "exit code (124 is a hang)" "$probe_rc" 1
    expect_eq "initialize" "$(value "$work/nog" karvex.initialize)" failed
    # Only the failure line and its reason: no value lines after them (the
    # driver escape may still report its own errors on the output).
    expect_eq "value lines printed" "$(grep -cE '^[a-z0-9_.]+: ' "$work/nog")" 2
    case "$(value "$work/nog" karvex.error)" in
      "no OpenGL context of version "*" could be created: "?*) ;;
      *) fail "karvex.error: '$(value "$work/nog" karvex.error)'" ;;
    esac
    probe "$work/glx" DISPLAY="$glx" --
    expect_eq "with GLX: exit code" "$probe_rc" 0
    expect_eq "with GLX: initialize" "$(value "$work/glx" karvex.initialize)" ok
    ;;

  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
