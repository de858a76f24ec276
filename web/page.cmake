# web/page.cmake — inclus par CMakeLists.txt sous Emscripten. Vorn2 dans une
# page web : vorn2.html, vorn2.js, vorn2.wasm et vorn2.data (les six images et
# les états préparés, faits par les outils de la construction native), plus
# leurs copies compressées.

set(VORN2_TRAVAIL_NATIF "" CACHE PATH
  "Répertoire de travail d'une construction native : images et états préparés")
set(VORN2_IMAGES vorn.bmp mobile.bmp lumiereVerte.bmp lumiereRouge.bmp lumiereJaune.bmp lumiereOrange.bmp)
set(VORN2_PREPARES ${VORN2_TRAVAIL_NATIF}/donnees/enregistrement)
if(NOT EXISTS ${VORN2_TRAVAIL_NATIF}/vorn.bmp OR NOT EXISTS ${VORN2_PREPARES}/parametre_aaa.vorn)
  message(FATAL_ERROR "VORN2_TRAVAIL_NATIF (${VORN2_TRAVAIL_NATIF}) n'a pas les images et les "
    "états préparés : construire d'abord en natif (bash scripts/web.sh le fait)")
endif()

# Les images à la racine, comme dans le répertoire de travail ; les états
# préparés à part, dans /prepares : page.js les recopie dans
# donnees/enregistrement, que IndexedDB garde d'une visite à l'autre.
set(VORN2_DONNEES)
set(VORN2_DEPENDANCES)
foreach(image ${VORN2_IMAGES})
  list(APPEND VORN2_DONNEES "SHELL:--preload-file ${VORN2_TRAVAIL_NATIF}/${image}@/${image}")
  list(APPEND VORN2_DEPENDANCES ${VORN2_TRAVAIL_NATIF}/${image})
endforeach()
# Seuls les trente états préparés (modele/scenarios.cpp), nommés un à un : un
# emplacement d'une lettre laissé là par un essai du programme natif n'a rien
# à faire dans la page. Rangés dans l'ordre des noms de fichiers.
set(VORN2_ETATS_PREPARES
  aa aaa bb bbb cc ccc dd ddd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz)
foreach(fichier parametre position)
  foreach(etat ${VORN2_ETATS_PREPARES})
    set(nom ${fichier}_${etat}.vorn)
    if(NOT EXISTS ${VORN2_PREPARES}/${nom})
      message(FATAL_ERROR "${VORN2_PREPARES}/${nom} manque : reconstruire en natif (cible etats)")
    endif()
    list(APPEND VORN2_DONNEES "SHELL:--preload-file ${VORN2_PREPARES}/${nom}@/prepares/${nom}")
    list(APPEND VORN2_DEPENDANCES ${VORN2_PREPARES}/${nom})
  endforeach()
endforeach()

set_target_properties(vorn2 PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/coquille.html;${CMAKE_CURRENT_LIST_DIR}/page.js;${VORN2_DEPENDANCES}")
target_link_options(vorn2 PRIVATE
  # La boucle rend la main au navigateur : la mémoire grandit au besoin,
  # exit() (aide, fermeture) vide les flux et prévient la page.
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/coquille.html"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/page.js"
  # emcc 3.1.6 de Debian échoue à réduire le HTML qu'il écrit.
  -sMINIFY_HTML=0
  ${VORN2_DONNEES})

# Copies compressées, servies à la place des originaux quand le navigateur
# les accepte (web/serveur.py ; gzip_static de nginx, par exemple).
add_custom_command(TARGET vorn2 POST_BUILD
  COMMAND gzip -9 -k -f vorn2.html vorn2.js vorn2.wasm vorn2.data
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Copies compressées de la page")

# La page de mesure du pas de temps (benchmarks/navigateur/mesure.mjs).
add_executable(vorn2pas ${PROJECT_SOURCE_DIR}/benchmarks/navigateur/pas.cpp)
target_link_libraries(vorn2pas PRIVATE vorn2modele)
set_target_properties(vorn2pas PROPERTIES SUFFIX ".html")
target_link_options(vorn2pas PRIVATE -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0)
