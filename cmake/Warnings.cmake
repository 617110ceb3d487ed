# Warnings for our own targets only; third-party headers come in as system includes.
function(serialterm_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT)
  if(SERIALTERM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${SERIALTERM_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${SERIALTERM_SANITIZE})
  endif()
endfunction()
