# The help's topics in SITE_DIR/help: the pages the help file is compiled from, each made a
# page a browser can open by itself, with its language, a viewport for phones and the page's
# icon (without one a browser asks for /favicon.ico, which the site does not have). The help
# file has no use for these, so the sources go without them.
#   include(helptopics.cmake) with SOURCE_DIR and SITE_DIR set
set(topic_head "<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<link rel=\"icon\" href=\"../icons/48/io.github.velmora.Velmora.png\">")
file(GLOB topics ${SOURCE_DIR}/help/*.html)
foreach(topic IN LISTS topics)
  file(READ ${topic} page)
  string(FIND "${page}" "<html>" html_at)
  string(FIND "${page}" "<meta charset=\"utf-8\">" charset_at)
  if(html_at EQUAL -1 OR charset_at EQUAL -1)
    message(FATAL_ERROR "${topic} does not begin with <html> and <meta charset=\"utf-8\">, where its browser head goes")
  endif()
  string(REPLACE "<html>" "<html lang=\"en\">" page "${page}")
  string(REPLACE "<meta charset=\"utf-8\">" "${topic_head}" page "${page}")
  get_filename_component(name ${topic} NAME)
  file(WRITE ${SITE_DIR}/help/${name} "${page}")
endforeach()
