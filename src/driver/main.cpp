// novek: solves the Novek model. For now the program only starts and stops.
int main() { return 0; }
