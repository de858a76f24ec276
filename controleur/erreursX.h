// controleur/erreursX.h — une erreur du serveur X que la SDL provoque à la
// fermeture de la fenêtre.
//
// La SDL réveille la boucle qui attend un événement par un XSendEvent vers
// la fenêtre, écrit par le fil qui pousse l'événement sur une seconde
// connexion au serveur. Rien n'ordonne deux connexions : un réveil envoyé
// juste avant la fermeture peut être servi après la destruction de la
// fenêtre. Son BadWindow, lu quand la SDL ferme cette connexion, faisait
// arrêter le programme par le gestionnaire de Xlib (message, statut 1)
// alors que tout était rendu.
#pragma once

// Vrai pour la seule erreur sans conséquence : BadWindow d'un X_SendEvent.
bool erreurXAnodine(int code, int requete);
// Avant SDL_Init : installe le gestionnaire qui laisse passer cette erreur
// et renvoie toutes les autres au gestionnaire d'avant (celui de Xlib :
// message et arrêt). La SDL met le sien par-dessus, l'y enchaîne et remet le
// nôtre avant de fermer ses connexions. Sans X, ne fait rien.
void erreursXTolereLeReveil();
