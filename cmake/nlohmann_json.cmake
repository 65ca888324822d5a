# nlohmann-json writes the document's strings, and the tests read documents
# back with it. It is headers alone, the same for every target: a cross
# build takes Debian's through a directory of its own, which holds nothing
# else, as the host's /usr/include must not stand before the target's.
find_path(MORVELIN_NLOHMANN_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT MORVELIN_NLOHMANN_JSON_ROOT)
  message(FATAL_ERROR "The JSON document needs nlohmann/json.hpp (Debian: nlohmann-json3-dev)")
endif()
set(MORVELIN_NLOHMANN_JSON_INCLUDE ${PROJECT_BINARY_DIR}/nlohmann-json-include)
file(MAKE_DIRECTORY ${MORVELIN_NLOHMANN_JSON_INCLUDE})
file(CREATE_LINK ${MORVELIN_NLOHMANN_JSON_ROOT}/nlohmann ${MORVELIN_NLOHMANN_JSON_INCLUDE}/nlohmann SYMBOLIC)
