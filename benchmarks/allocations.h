// benchmarks/allocations.h — le compteur des allocations du programme de
// mesures : malloc, calloc et realloc sont relayés par benchmarks/evolution.cpp.
#pragma once

// Allocations faites depuis le début du programme ; toujours 0 sous
// l'assainisseur, qui a ses propres relais.
long nombreAllocations();
