# Warnings as errors for the project's own targets.
function(quillory_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror)
endfunction()
