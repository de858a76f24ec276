# paquet/installation.cmake — Vorn2 installé comme un programme Debian.
#
# Les mêmes règles servent à « cmake --install » (préfixe /usr/local par
# défaut) et au paquet « cpack -G DEB » (préfixe /usr) :
#   bin/vorn2                       le lanceur (paquet/vorn2.in)
#   bin/vorn2mesure                 l'outil de mesure, lancé là où sont les
#                                   données (le répertoire de l'utilisateur)
#   lib/vorn2/                      le programme et ses outils
#   share/vorn2/                    les six images et les états préparés
#   share/applications/, share/icons/hicolor/   l'entrée de menu et l'icône
#   share/man/man1/vorn2.1.gz       les manuels, faits du README et des aides
#   share/man/man1/vorn2mesure.1.gz
#   share/doc/vorn2/                copyright et changelog
#   lib/python3/dist-packages/      le module Python vorn2, s'il est construit
# Le lanceur prépare ${XDG_DATA_HOME:-$HOME/.local/share}/vorn2 et y démarre
# le programme ; la construction en a un aussi, build/<préréglage>/lanceur/vorn2,
# qui prend le programme et les données de la construction (scripts/lancer.sh).

set(VORN2_PRIVE lib/vorn2)
set(VORN2_PARTAGE share/vorn2)
set(VORN2_MAINTENEUR "Projet Vorn2 <vorn2@example.org>" CACHE STRING
    "Responsable du paquet Debian (champ Maintainer)")

# Un modèle, deux lanceurs : seuls changent les chemins, relatifs au lanceur,
# du programme et des données d'origine.
function(vorn2_lanceur repertoire programme donnees)
  set(VORN2_LANCEUR_PROGRAMME ${programme})
  set(VORN2_LANCEUR_DONNEES ${donnees})
  string(REPLACE ";" " " VORN2_LANCEUR_IMAGES "${VORN2_IMAGES}")
  configure_file(${PROJECT_SOURCE_DIR}/paquet/vorn2.in ${repertoire}/modele/vorn2 @ONLY)
  file(COPY ${repertoire}/modele/vorn2 DESTINATION ${repertoire}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
endfunction()
vorn2_lanceur(${CMAKE_BINARY_DIR}/lanceur ../vorn2 ../travail)
vorn2_lanceur(${CMAKE_BINARY_DIR}/paquet ../${VORN2_PRIVE}/vorn2 ../${VORN2_PARTAGE})

# Le manuel : l'aide, telle que le programme l'affiche (il sort alors avec 1),
# puis le README, assemblés par outils/manuel.cpp.
add_executable(vorn2manuel outils/manuel.cpp)
set(VORN2_MANUEL ${CMAKE_BINARY_DIR}/manuel)
file(MAKE_DIRECTORY ${VORN2_MANUEL})
add_custom_command(OUTPUT ${VORN2_MANUEL}/aide.txt
  COMMAND sh -c "\"$0\" aide >\"$1\" 2>/dev/null; test $? -eq 1" $<TARGET_FILE:vorn2>
          ${VORN2_MANUEL}/aide.txt
  DEPENDS vorn2
  COMMENT "Aide de Vorn2"
  VERBATIM)
# Une page de manuel et sa forme compressée (gzip -n : sans date ni nom dans
# l'en-tête, le même fichier à chaque fois) ; mode : "" ou --mesure.
function(vorn2_manuel page mode aide titre)
  set(source ${VORN2_MANUEL}/${page})
  add_custom_command(OUTPUT ${source} ${source}.gz
    COMMAND vorn2manuel ${mode} ${PROJECT_SOURCE_DIR}/README.md ${aide} ${PROJECT_VERSION}
            ${source}
    COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${source} ${source}.gz
    DEPENDS vorn2manuel ${PROJECT_SOURCE_DIR}/README.md ${aide}
    COMMENT ${titre}
    VERBATIM)
endfunction()
vorn2_manuel(vorn2.1 "" ${VORN2_MANUEL}/aide.txt "Manuel de Vorn2")
# Celui de l'outil de mesure : sa section du README, puis son aide.
add_custom_command(OUTPUT ${VORN2_MANUEL}/aide_mesure.txt
  COMMAND sh -c "\"$0\" aide >\"$1\"" $<TARGET_FILE:vorn2mesure_programme>
          ${VORN2_MANUEL}/aide_mesure.txt
  DEPENDS vorn2mesure_programme
  COMMENT "Aide de vorn2mesure"
  VERBATIM)
vorn2_manuel(vorn2mesure.1 --mesure ${VORN2_MANUEL}/aide_mesure.txt "Manuel de vorn2mesure")
set(VORN2_CHANGELOG ${CMAKE_BINARY_DIR}/paquet/changelog.gz)
add_custom_command(OUTPUT ${VORN2_CHANGELOG}
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${PROJECT_SOURCE_DIR}/paquet/changelog
          ${VORN2_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/paquet/changelog
  VERBATIM)
add_custom_target(manuel ALL DEPENDS ${VORN2_MANUEL}/vorn2.1.gz ${VORN2_MANUEL}/vorn2mesure.1.gz
                  ${VORN2_CHANGELOG})

install(PROGRAMS ${CMAKE_BINARY_DIR}/paquet/vorn2 DESTINATION bin)
install(TARGETS vorn2 vorn2images vorn2etats RUNTIME DESTINATION ${VORN2_PRIVE})
install(TARGETS vorn2mesure_programme RUNTIME DESTINATION bin)
install(FILES ${VORN2_IMAGES_CHEMINS} DESTINATION ${VORN2_PARTAGE})
# Les seuls états préparés (deux lettres et plus) : un emplacement d'une
# lettre laissé dans la construction n'est pas une donnée du programme.
install(DIRECTORY ${VORN2_ENREGISTREMENT}/
  DESTINATION ${VORN2_PARTAGE}/donnees/enregistrement
  FILES_MATCHING REGEX "/(parametre|position)_[a-z][a-z]+\\.vorn$")
install(FILES ${PROJECT_SOURCE_DIR}/paquet/vorn2.desktop DESTINATION share/applications)
foreach(cote ${VORN2_ICONES_COTES})
  install(FILES ${VORN2_ICONES}/vorn2-${cote}.png
    DESTINATION share/icons/hicolor/${cote}x${cote}/apps RENAME vorn2.png)
endforeach()
install(FILES ${VORN2_MANUEL}/vorn2.1.gz ${VORN2_MANUEL}/vorn2mesure.1.gz
  DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/paquet/copyright ${VORN2_CHANGELOG}
  DESTINATION share/doc/vorn2)
# Le module Python, où le python3 de Debian prend les modules de ses paquets
# (/usr/lib/python3/dist-packages pour le paquet).
if(TARGET vorn2python)
  install(TARGETS vorn2python LIBRARY DESTINATION lib/python3/dist-packages)
endif()

# Paquet Debian : les dépendances viennent des bibliothèques que les binaires
# chargent (dpkg-shlibdeps) ; la police sert à l'outil des images installé.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VORN2_MAINTENEUR})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORN2_MAINTENEUR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Le module Python ne sert qu'avec le python3 pour lequel il est fait et NumPy :
# recommandés, pour que le simulateur s'installe sans eux.
if(TARGET vorn2python)
  math(EXPR python_suivant "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), \
python3 (<< ${Python3_VERSION_MAJOR}.${python_suivant}), python3-numpy")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "simulateur de pendules couplés (sine-Gordon) - coupled pendulum simulator")
set(CPACK_PACKAGE_DESCRIPTION
"Vorn2 simule en temps réel une chaîne de 2 à 601 pendules couplés, modèle
mécanique de l'équation de sine-Gordon discrète et d'une longue jonction
Josephson : un tour de 2π injecté au premier pendule s'y propage comme un
kink (soliton, fluxon). Le clavier et la souris changent le couplage, la
masse, la dissipation, les conditions aux limites, le courant et le
générateur ; la console, en français, rend compte de chaque changement.
Trente expériences préparées se chargent d'une touche.

Vorn2 is a real-time, interactive simulator of a chain of up to 601 coupled
pendulums, the mechanical model of the discrete sine-Gordon equation and of
a long Josephson junction. Keyboard and mouse change the coupling, mass,
dissipation, boundary conditions, current and generator; the console is in
French. Thirty prepared experiments load with one key.")
include(CPack)
