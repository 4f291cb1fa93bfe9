# Installs the Debian packages the project needs when dpkg reports them missing.
# Sourced by test.sh and run.sh; .ci/run adds the CI list.

TRELOMAT_PACKAGES=(
    # the build, the tests and the format check
    cmake g++ libgtest-dev clang-format
    # the window program and the font its layout is measured with
    qt6-base-dev libjpeg-dev fonts-liberation
    # movie headers from MKV, WebM, MP4 and MOV files; ffmpeg makes the movies the tests read
    pkg-config libavformat-dev ffmpeg
    # the window tests: an X server, a window manager and xdotool (tests/support/x11_session.sh);
    # xwd and python3 take and read the end-to-end test's screenshot and serve its update
    xvfb openbox xdotool x11-apps python3
    # the install test: the desktop entry's and the metadata's validators, groff for the man pages,
    # lintian for the Debian package
    desktop-file-utils appstream groff-base lintian
    # the run keeps a file's POSIX ACL: its tests set and read ACLs
    acl
    # `cpack -G DEB` computes the package's dependencies with dpkg-shlibdeps
    dpkg-dev
)

# What only CI needs beyond them: Clang and its libFuzzer runtime for the fuzz targets, ccache for
# the sanitizer and fuzz builds.
TRELOMAT_CI_PACKAGES=(clang libclang-rt-dev ccache)

ensure_packages() {
    install_missing "${TRELOMAT_PACKAGES[@]}"
}

ensure_ci_packages() {
    install_missing "${TRELOMAT_CI_PACKAGES[@]}"
}

install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
