# The board's wiring as people read it: the table under "## The board" in
# docs/pi.md, one row per group of lines (their GPIO, their role).
#   tovanel_board_table(DOC ROFF GPIO) sets ROFF to the rows as roff for the
#   manual page, each a .TP with the GPIO as its tag and the role as its
#   text, and GPIO to the list of the rows' GPIO cells as written (which the
#   sim suite holds to the virtual board's wiring). A page that has no such
#   table, or one without rows, fails the configure.

# A cell of the table as a line of roff text: a backslash printed as one, a
# hyphen that starts a word (an option, a negative number) as a minus sign,
# and a leading dot or apostrophe kept from being read as a request.
function(tovanel_roff_text text variable)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  # Hyphens within a word stay hyphens; a second pass for "a-b-c", whose
  # middle letter the first match took.
  foreach(pass 1 2)
    string(REGEX REPLACE "([A-Za-z0-9])\\\\-([A-Za-z0-9])" "\\1-\\2" text "${text}")
  endforeach()
  if(text MATCHES "^['.]")
    string(PREPEND text "\\&")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

function(tovanel_board_table doc roff_variable gpio_variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${doc})
  file(STRINGS ${doc} lines)
  set(where "heading") # then "table", then "rows"
  set(roff "")
  set(gpio_cells "")
  foreach(line IN LISTS lines)
    if(where STREQUAL "heading")
      if(line STREQUAL "## The board")
        set(where "table")
      endif()
    elseif(where STREQUAL "table")
      # The table's header and the row under it that marks it as one.
      if(line MATCHES "^\\|-")
        set(where "rows")
      elseif(line MATCHES "^#")
        break()
      endif()
    elseif(where STREQUAL "rows")
      if(NOT line MATCHES "^\\|(.*)\\|$")
        break()
      endif()
      string(REPLACE "|" ";" cells "${CMAKE_MATCH_1}")
      list(LENGTH cells count)
      if(NOT count EQUAL 2)
        message(FATAL_ERROR "${doc}: a row of the board's table has ${count} cells, "
                            "not two (the GPIO and the role): ${line}")
      endif()
      list(GET cells 0 gpio)
      list(GET cells 1 role)
      string(STRIP "${gpio}" gpio)
      string(STRIP "${role}" role)
      list(APPEND gpio_cells "${gpio}")
      tovanel_roff_text("${gpio}" gpio)
      tovanel_roff_text("${role}" role)
      string(APPEND roff ".TP\n\\fB${gpio}\\fR\n${role}\n")
    endif()
  endforeach()
  if(where STREQUAL "heading")
    message(FATAL_ERROR "${doc}: no heading \"## The board\", whose table the manual page's WIRING "
                        "section is made of")
  elseif(roff STREQUAL "")
    message(FATAL_ERROR "${doc}: no rows in a table under \"## The board\" (GPIO | role), whose rows "
                        "the manual page's WIRING section is made of")
  endif()
  string(REGEX REPLACE "\n$" "" roff "${roff}")
  set(${roff_variable} "${roff}" PARENT_SCOPE)
  set(${gpio_variable} "${gpio_cells}" PARENT_SCOPE)
endfunction()
