# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra)

if(STYLORA_SANITIZE AND STYLORA_TSAN)
  message(FATAL_ERROR "STYLORA_SANITIZE and STYLORA_TSAN cannot be combined")
endif()
if(STYLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(STYLORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Sources and headers are included from the top of the tree: "platform/Registry.h".
include_directories(${PROJECT_SOURCE_DIR})
