# Release builds get the hardening Debian builds its packages with: fortified libc calls, the
# strong stack protector, full RELRO with BIND_NOW, and position-independent executables.
set(trelomat_release $<CONFIG:Release>)
add_compile_definitions($<${trelomat_release}:_FORTIFY_SOURCE=2>)
add_compile_options($<${trelomat_release}:-fstack-protector-strong> $<${trelomat_release}:-fPIE>
                    $<${trelomat_release}:-Wformat> $<${trelomat_release}:-Werror=format-security>)
add_link_options($<${trelomat_release}:-pie> $<${trelomat_release}:LINKER:-z,relro,-z,now>)
