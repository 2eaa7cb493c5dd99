// filled in with the Director
