// placeholder until the application delegate exists
