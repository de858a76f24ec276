// controleur/principale.cpp — point d'entrée (provisoire).
int main() { return 0; }
