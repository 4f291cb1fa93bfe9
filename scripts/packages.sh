# Installs the Debian packages the project needs when dpkg reports them missing.
# Sourced by test.sh and run.sh.

TRELOMAT_PACKAGES=(
    cmake g++ libgtest-dev libbenchmark-dev clang-format
    qt6-base-dev libjpeg-dev fonts-liberation
    xvfb openbox xdotool x11-apps python3
)

ensure_packages() {
    local missing=()
    local package
    for package in "${TRELOMAT_PACKAGES[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
