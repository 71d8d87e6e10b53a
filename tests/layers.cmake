# Checks that every file of the core includes only its own layer and the layers below it,
# the order the libraries of src/CMakeLists.txt link in:
#
#   text <- pictures <- prompts <- course <- commands
#   text <- pictures <- wordproc <- writers <- conversion;  course <- book <- writers;
#   xhtml <- writers;  book <- settings
#
# and that the widget kit stays below the windows that use it.
#
#   cmake -DSOURCE=<src folder> -P layers.cmake
cmake_minimum_required(VERSION 3.25)
set(layer_text text)
set(layer_resources resources)
set(layer_pictures pictures text resources)
set(layer_prompts prompts pictures text)
set(layer_course structure records tablestore pictures text)
set(layer_commands structure records tablestore prompts pictures text)
set(layer_wordproc wordproc pictures text)
set(layer_book book structure records tablestore pictures text)
set(layer_xhtml xhtml text)
set(layer_writers writers xhtml book wordproc structure records tablestore pictures resources text)
set(layer_conversion generator writers xhtml book wordproc structure records tablestore prompts pictures
    resources text)
set(layer_settings settings book structure records tablestore prompts pictures text)
set(layer_editor_rules editor pictures text)
set(layer_widgets widgets prompts pictures text)

# The layer of a file, by its folder (and, for the commands and the conversion, its name).
function(layer_of file out)
  get_filename_component(name ${file} NAME_WE)
  string(REGEX MATCH "^[a-z_]+" folder "${file}")
  if(file MATCHES "/ui/")
    set(${out} "" PARENT_SCOPE) # windows: above every layer of the core
  elseif(name MATCHES "^(structure_commands|record_commands)$")
    set(${out} commands PARENT_SCOPE)
  elseif(folder STREQUAL "generator")
    set(${out} conversion PARENT_SCOPE)
  elseif(folder MATCHES "^(structure|records|tablestore)$")
    set(${out} course PARENT_SCOPE)
  elseif(folder STREQUAL "editor" AND name STREQUAL "editor_rules")
    set(${out} editor_rules PARENT_SCOPE)
  elseif(folder MATCHES "^(text|pictures|prompts|wordproc|book|xhtml|writers|settings|widgets|resources)$")
    set(${out} ${folder} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/*.h ${SOURCE}/*.cpp)
set(faults "")
foreach(file ${sources})
  if(file MATCHES "/helper/")
    continue() # the word processor helper is a program of its own
  endif()
  layer_of(${file} layer)
  if(layer STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE}/${file} includes REGEX "^#include \"[a-z_]+/")
  foreach(line ${includes})
    string(REGEX MATCH "\"([a-z_]+)/" _ "${line}")
    set(used ${CMAKE_MATCH_1})
    if(NOT used IN_LIST layer_${layer})
      string(APPEND faults "  ${file} (${layer}) includes ${used}/: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that run up the layers:\n${faults}")
endif()
message(STATUS "Every include keeps to the layers.")
